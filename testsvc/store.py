"""The service's data: accounts, sessions, albums, photos, orders and program status, in sqlite3.

One connection shared by the request threads under one lock; a database file keeps the state across
runs, ":memory:" forgets it.
"""
import secrets
import sqlite3
import threading

SCHEMA = """
CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, password TEXT NOT NULL,
    first_name TEXT NOT NULL, notifications INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (sessionid TEXT PRIMARY KEY, email TEXT, sourceid TEXT NOT NULL,
    anonymous INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS albums (id INTEGER PRIMARY KEY, email TEXT NOT NULL, title TEXT NOT NULL,
    description TEXT NOT NULL, day INTEGER, month INTEGER, year INTEGER, sample INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS photos (id INTEGER PRIMARY KEY, email TEXT NOT NULL, caption TEXT,
    size INTEGER, width INTEGER, height INTEGER, uploaded INTEGER NOT NULL, orderid INTEGER);
CREATE TABLE IF NOT EXISTS album_photos (album INTEGER NOT NULL, photo INTEGER NOT NULL,
    PRIMARY KEY (album, photo));
CREATE TABLE IF NOT EXISTS orders (id INTEGER PRIMARY KEY, email TEXT NOT NULL, state TEXT NOT NULL,
    items TEXT NOT NULL, addresses INTEGER NOT NULL, methods INTEGER NOT NULL, coupon TEXT,
    authorized INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS addresses (id INTEGER PRIMARY KEY, orderid INTEGER NOT NULL,
    position INTEGER NOT NULL, first_name TEXT, last_name TEXT, address1 TEXT, address2 TEXT,
    city TEXT, state TEXT, country_code TEXT, postal_code TEXT, phone TEXT, ship_code INTEGER);
CREATE TABLE IF NOT EXISTS program_status (affiliate TEXT NOT NULL, source TEXT NOT NULL,
    status TEXT NOT NULL, url TEXT NOT NULL, message TEXT NOT NULL, PRIMARY KEY (affiliate, source));
"""

# Identifiers above 32 bits, so that clients must carry them as 64-bit values.
FIRST_IDS = {"albums": 7_000_000_001, "photos": 5_000_000_001, "orders": 3_000_000_001,
             "addresses": 9_000_000_001}


class Store:
    def __init__(self, path):
        self.lock = threading.RLock()
        self.db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self.db.row_factory = sqlite3.Row
        self.db.executescript(SCHEMA)

    def query(self, sql, *args):
        with self.lock:
            return self.db.execute(sql, args).fetchall()

    def one(self, sql, *args):
        rows = self.query(sql, *args)
        return rows[0] if rows else None

    def insert(self, table, **values):
        with self.lock:
            if "id" not in values:
                last = self.db.execute(f"SELECT MAX(id) FROM {table}").fetchone()[0]
                values["id"] = FIRST_IDS[table] if last is None else last + 1
            names = ", ".join(values)
            marks = ", ".join("?" for _ in values)
            self.db.execute(f"INSERT INTO {table} ({names}) VALUES ({marks})", tuple(values.values()))
            return values["id"]

    # Accounts and sessions

    def add_account(self, email, password, first_name, notifications=False):
        """False when the address already has an account."""
        with self.lock:
            if self.one("SELECT 1 FROM accounts WHERE email = ?", email):
                return False
            self.db.execute("INSERT INTO accounts VALUES (?, ?, ?, ?)",
                            (email, password, first_name, int(notifications)))
            self.insert("albums", email=email, title="Sample Photos", description="Photos to try",
                        day=1, month=1, year=2004, sample=1)
            return True

    def account(self, email):
        return self.one("SELECT * FROM accounts WHERE email = ?", email)

    def open_session(self, email, sourceid, anonymous):
        sessionid = secrets.token_hex(16)
        self.query("INSERT INTO sessions VALUES (?, ?, ?, ?)", sessionid, email, sourceid, int(anonymous))
        return sessionid

    def session(self, sessionid):
        return self.one("SELECT * FROM sessions WHERE sessionid = ?", sessionid)

    def close_session(self, sessionid):
        self.query("DELETE FROM sessions WHERE sessionid = ?", sessionid)

    # Albums and photos

    def add_album(self, email, title, description, day, month, year):
        return self.insert("albums", email=email, title=title, description=description, day=day,
                           month=month, year=year, sample=0)

    def albums(self, email):
        return self.query("SELECT * FROM albums WHERE email = ? ORDER BY id", email)

    def album(self, album_id, email):
        return self.one("SELECT * FROM albums WHERE id = ? AND email = ?", album_id, email)

    def add_photo(self, email, caption="", size=0, uploaded=True, orderid=None, width=0, height=0):
        return self.insert("photos", email=email, caption=caption, size=size, width=width,
                           height=height, uploaded=int(uploaded), orderid=orderid)

    def photo(self, photo_id, email):
        return self.one("SELECT * FROM photos WHERE id = ? AND email = ?", photo_id, email)

    def put_in_album(self, album_id, photo_id):
        self.query("INSERT OR IGNORE INTO album_photos VALUES (?, ?)", album_id, photo_id)

    def photo_albums(self, photo_id):
        return [r["album"] for r in self.query(
            "SELECT album FROM album_photos WHERE photo = ? ORDER BY album", photo_id)]

    # Orders

    def order(self, orderid, email):
        return self.one("SELECT * FROM orders WHERE id = ? AND email = ?", orderid, email)

    def set_order(self, orderid, **values):
        sets = ", ".join(f"{name} = ?" for name in values)
        self.query(f"UPDATE orders SET {sets} WHERE id = ?", *values.values(), orderid)

    # Program status

    def set_program_status(self, affiliate, source, status, url, message):
        self.query("INSERT OR REPLACE INTO program_status VALUES (?, ?, ?, ?, ?)",
                   affiliate, source, status, url, message)

    def program_status(self, affiliate, source):
        return self.one("SELECT * FROM program_status WHERE affiliate = ? AND source = ?",
                        affiliate, source)
