"""The HTTP side of the test service: servlets, the program-status file, downloads, fault injection,
a record of what was received, and the control paths that tests use.

One port serves HTTP and HTTPS: a connection whose first byte opens a TLS handshake is wrapped in TLS.
Faults and records are kept per client, told apart by the User-Agent header (each test gives its
module its own agent text).
"""
import base64
import gzip
import hashlib
import http.server
import socket
import socketserver
import ssl
import struct
import threading
import time
import urllib.parse

import actions
from xmi import BadRequest, Request, parse_multipart, reply

FAULT_KINDS = {
    "delay",      # wait arg seconds before the reply
    "stall",      # send the headers and half the body, wait arg seconds, close
    "status500",  # answer 500
    "auth401",    # challenge with 401 until the request carries Basic credentials arg ("user:password")
    "auth407",    # the same as a proxy, with 407
    "malformed",  # a reply that is not XML
    "truncate",   # announce the whole reply, send half of it, close
    "gzip",       # send the reply gzip-encoded
    "drop",       # read arg bytes of the request body, then reset the connection
    "status",     # replace the reply's status word by arg, after doing the action
    "refuse",     # answer with the status word arg without doing the action
    "close",      # close the connection without any reply
    "nul",        # follow the reply by a zero byte and text that is not XML
}


class Fault:
    def __init__(self, match, kind, count, arg):
        self.match, self.kind, self.count, self.arg = match, kind, count, arg

    def applies(self, key):
        return self.match == "*" or self.match == key or (self.match.startswith("/") and key.startswith(self.match))


class Service:
    """State shared by the request threads: the store, faults and the record, per agent."""

    def __init__(self, store, host):
        self.store = store
        self.host = host
        self.lock = threading.Lock()
        self.faults = {}   # agent -> [Fault]
        self.records = {}  # agent -> [dict]

    def take_fault(self, agent, key, kinds):
        """The first fault of agent for key among kinds; counted faults are used up."""
        with self.lock:
            for fault in self.faults.get(agent, []):
                if fault.kind in kinds and fault.applies(key):
                    if fault.kind not in ("auth401", "auth407"):
                        fault.count -= 1
                        if fault.count <= 0:
                            self.faults[agent].remove(fault)
                    return fault
        return None

    def satisfy(self, agent, fault):
        with self.lock:
            if fault in self.faults.get(agent, []):
                self.faults[agent].remove(fault)

    def record(self, agent, entry):
        with self.lock:
            entries = self.records.setdefault(agent, [])
            entry["index"] = len(entries)
            entries.append(entry)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "ZelvoTestService/1.0"
    scheme = "http"
    timeout = 120

    def log_message(self, format, *args):
        pass

    @property
    def service(self):
        return self.server.service

    @property
    def agent(self):
        return self.headers.get("User-Agent", "")

    # Sending

    def send_body(self, status, body, content_type="text/xml", fault_key=None, fault=None):
        """Sends a complete reply, bent by fault or else by the agent's output faults for fault_key."""
        if fault is None and fault_key:
            fault = self.service.take_fault(self.agent, fault_key, {
                "delay", "stall", "status500", "malformed", "truncate", "gzip", "close", "nul"})
        kind = fault.kind if fault else None
        if kind == "delay":
            time.sleep(float(fault.arg or 1))
        if kind == "close":
            self.close_connection = True
            return
        if kind == "status500":
            status, body, content_type = 500, b"<html><body>Internal error</body></html>", "text/html"
        if kind == "malformed":
            body = b"<partner_response><status>success</status><unclosed>"
        if kind == "nul":
            body += b"\0<this is not XML"
        headers = [("Content-Type", content_type)]
        if kind == "gzip":
            body = gzip.compress(body)
            headers.append(("Content-Encoding", "gzip"))
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if kind == "truncate":
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.close_connection = True
            return
        if kind == "stall":
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            time.sleep(float(fault.arg or 30))
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def reset_connection(self):
        """Closes the connection abruptly (RST), as a failing network would."""
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.close_connection = True
        try:
            self.connection.close()
        except OSError:
            pass

    def challenge(self, key):
        """Answers 401 or 407 when an authentication fault for key is not met; True when it did."""
        fault = self.service.take_fault(self.agent, key, {"auth401", "auth407"})
        if fault is None:
            return False
        proxy = fault.kind == "auth407"
        given = self.headers.get("Proxy-Authorization" if proxy else "Authorization", "")
        expected = "Basic " + base64.b64encode(fault.arg.encode()).decode()
        if given == expected:
            self.service.satisfy(self.agent, fault)
            return False
        header = "Proxy-Authenticate" if proxy else "WWW-Authenticate"
        self.send_response(407 if proxy else 401)
        self.send_header(header, 'Basic realm="Zelvo"')
        self.send_header("Content-Length", "0")
        self.end_headers()
        return True

    # Requests

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path.startswith("/control/"):
            return self.control(url, b"")
        entry = {"method": "GET", "scheme": self.scheme, "path": url.path, "query": url.query,
                 "headers": str(self.headers), "action": "", "xml": b"", "body": b"", "file": None}
        self.service.record(self.agent, entry)
        if self.challenge(url.path):
            return
        if url.path.startswith("/downloads/affiliate/"):
            return self.program_status(url.path)
        if url.path.startswith("/files/"):
            return self.download(url)
        if url.path.startswith("/thumbs/"):
            return self.send_body(200, b"\xff\xd8thumbnail\xff\xd9", "image/jpeg", url.path)
        self.send_body(404, b"not found", "text/plain", url.path)

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "-1"))
        if url.path.startswith("/control/"):
            return self.control(url, self.rfile.read(max(length, 0)))
        entry = {"method": "POST", "scheme": self.scheme, "path": url.path, "query": url.query,
                 "headers": str(self.headers), "action": "", "xml": b"", "body": b"", "file": None}
        self.service.record(self.agent, entry)
        drop = self.service.take_fault(self.agent, url.path, {"drop"})
        if drop is not None:
            self.rfile.read(int(drop.arg or 0))
            entry["action"] = "(dropped)"
            return self.reset_connection()
        if length < 0:
            return self.send_error(411)
        body = self.rfile.read(length)
        entry["body"] = body
        if len(body) != length:
            entry["action"] = "(short body)"
            self.close_connection = True
            return
        self.servlet(url.path, body, entry)

    def servlet(self, path, body, entry):
        if path not in actions.ENDPOINTS:
            return self.send_body(404, b"not found", "text/plain", path)
        root, table = actions.ENDPOINTS[path]
        action, status, children = "", "exception", []
        try:
            fields = parse_multipart(self.headers.get("Content-Type"), body)
            if "zelvo_xml" not in fields:
                raise BadRequest("invalid_post", "no zelvo_xml field")
            entry["xml"] = fields["zelvo_xml"][1]
            file_name, file_bytes = fields.get("image_file", (None, None))
            if file_bytes is not None:
                entry["file"] = {"name": file_name, "size": len(file_bytes),
                                 "sha1": hashlib.sha1(file_bytes).hexdigest()}
            try:
                text = entry["xml"].decode("utf-8")
            except UnicodeDecodeError as error:
                raise BadRequest("invalid_xml", "the document is not UTF-8") from error
            request = Request(text)
            action = entry["action"] = request.action
            if request.tag != root or action not in table:
                raise BadRequest("invalid_action", f"{request.tag} {action}")
            if request.version != "3.0":
                raise BadRequest("invalid_xmi_version", request.version)
            if self.challenge(action):
                return
            # A failing or refusing server does not do the action.
            failure = self.service.take_fault(self.agent, action, {"status500", "close", "refuse"})
            if failure is not None and failure.kind != "refuse":
                return self.send_body(200, b"", fault=failure)
            if failure is not None:
                status = failure.arg
            elif action in actions.SECURE_ACTIONS and self.scheme != "https":
                status = "ssl_required"
            else:
                status, children = table[action](self.service, request,
                                                 actions.Context(self.scheme, file_name, file_bytes))
        except BadRequest as error:
            status = error.word
        except actions.ActionFailed as error:
            status = error.word
        override = self.service.take_fault(self.agent, action, {"status"})
        if override is not None:
            status = override.arg
        text = reply(root, action, status, children)
        self.send_body(200, text.encode("utf-8"), fault_key=action or path)

    def program_status(self, path):
        parts = path.split("/")
        # /downloads/affiliate/aff_<affiliate>/source_<source>/product_info.xml
        if (len(parts) != 6 or not parts[3].startswith("aff_") or not parts[4].startswith("source_")
                or parts[5] != "product_info.xml"):
            return self.send_body(404, b"not found", "text/plain", path)
        row = self.service.store.program_status(parts[3][4:], parts[4][7:])
        status, url, message = (row["status"], row["url"], row["message"]) if row else ("current", "", "")
        from xml.sax.saxutils import escape
        text = ('<?xml version="1.0"?>\r\n<kr:program xmlns:kr="urn:zelvo:kestrune">'
                "<kr:product_info>"
                f"<kr:program_status>{escape(status)}</kr:program_status>"
                f"<kr:update_message>{escape(message)}</kr:update_message>"
                f"<kr:update_url>{escape(url)}</kr:update_url>"
                "</kr:product_info></kr:program>\r\n")
        self.send_body(200, text.encode("utf-8"), fault_key=path)

    def download(self, url):
        """/files/<name>?size=N&chunk=C&pause=S&nolength=1: N bytes of a fixed pattern, sent in
        pieces of C bytes S seconds apart, with or without a Content-Length."""
        query = dict(urllib.parse.parse_qsl(url.query))
        size = int(query.get("size", "10000"))
        chunk = max(1, int(query.get("chunk", str(size or 1))))
        pause = float(query.get("pause", "0"))
        body = bytes((i * 7 + 3) % 251 for i in range(size))
        if "nolength" not in query and chunk >= size and pause == 0:
            return self.send_body(200, body, "application/octet-stream", url.path)
        fault = self.service.take_fault(self.agent, url.path, {"truncate", "close"})
        if fault is not None and fault.kind == "close":
            self.close_connection = True
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if "nolength" not in query:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        end = size // 2 if fault is not None else size
        for start in range(0, end, chunk):
            self.wfile.write(body[start:min(start + chunk, end)])
            self.wfile.flush()
            if pause:
                time.sleep(pause)
        self.close_connection = True

    # Control paths for tests

    def control(self, url, body):
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        agent = query.get("agent", "")
        name = url.path[len("/control/"):]
        service, store = self.service, self.service.store
        out = "ok"
        if name == "fault":
            if query["kind"] not in FAULT_KINDS:
                return self.send_body(400, b"unknown fault kind", "text/plain")
            with service.lock:
                service.faults.setdefault(agent, []).append(
                    Fault(query.get("match", "*"), query["kind"], int(query.get("count", "1")), query.get("arg", "")))
        elif name == "reset":
            with service.lock:
                service.faults.pop(agent, None)
                service.records.pop(agent, None)
        elif name == "log":
            with service.lock:
                entries = list(service.records.get(agent, []))
            out = "".join(
                f"{e['index']} {e['method']} {e['scheme']} {e['path']} {e['action'] or '-'} {len(e['body'])}"
                f" {e['file']['size'] if e['file'] else -1}\n" for e in entries)
        elif name in ("xml", "headers", "body", "file"):
            with service.lock:
                entry = service.records.get(agent, [])[int(query["index"])]
            value = {"xml": entry["xml"], "headers": entry["headers"].encode(), "body": entry["body"],
                     "file": ("" if entry["file"] is None else
                              f"{entry['file']['name']}\n{entry['file']['size']}\n{entry['file']['sha1']}\n").encode()}[name]
            return self.send_body(200, value, "application/octet-stream")
        elif name == "account":
            created = store.add_account(query["email"], query["password"], query.get("first_name", "Test"))
            out = "created" if created else "exists"
        elif name == "album":
            out = str(store.add_album(query["email"], query["title"], query.get("description", ""),
                                      int(query.get("day", "0")), int(query.get("month", "0")),
                                      int(query.get("year", "0"))))
        elif name == "photo":
            photo = store.add_photo(query["email"], query.get("caption", ""), 1000)
            if query.get("album"):
                store.put_in_album(int(query["album"]), photo)
            out = str(photo)
        elif name == "album_photos":
            out = "".join(f"{r['photo']}\n" for r in store.query(
                "SELECT photo FROM album_photos WHERE album = ? ORDER BY photo", int(query["album"])))
        elif name == "order":
            out = str(store.insert("orders", email=query["email"], state=query.get("state", "open"),
                                   items="[]", addresses=0, methods=0, coupon=None, authorized=0))
        elif name == "program_status":
            store.set_program_status(query["affiliate"], query["source"], query["status"],
                                     query.get("url", ""), query.get("message", ""))
        elif name == "shutdown":
            threading.Thread(target=self.server.shutdown, daemon=True).start()
        else:
            return self.send_body(404, b"unknown control path", "text/plain")
        self.send_body(200, out.encode("utf-8"), "text/plain")


class HttpsHandler(Handler):
    scheme = "https"


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    block_on_close = False
    allow_reuse_address = True

    def __init__(self, port, service, certificate, key):
        super().__init__(("127.0.0.1", port), Handler)
        self.service = service
        self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.tls.load_cert_chain(certificate, key)

    def finish_request(self, request, client_address):
        request.settimeout(Handler.timeout)
        try:
            first = request.recv(1, socket.MSG_PEEK)
        except OSError:
            return
        if first != b"\x16":
            return Handler(request, client_address, self)
        try:
            secure = self.tls.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return  # the client did not accept our certificate, or went away
        try:
            HttpsHandler(secure, client_address, self)
        finally:
            try:
                secure.close()
            except OSError:
                pass
