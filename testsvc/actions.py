"""The service's XMI actions: what each request does to the store and which reply values it gives.

Each action takes (service, request, context) and returns (status word, list of reply elements).
"""
import datetime
import json

from xmi import BadRequest, element

INVENTORY = [  # sku, description, caption, price, sale price or 0, gift wrap, long side, short side
    (101, "4x6 Print", "Classic 4x6", 29, 19, False, 1024, 768),
    (102, "5x7 Print", "Large 5x7", 99, 0, True, 1280, 960),
    (103, "8x10 Print", "Enlargement 8x10", 399, 0, True, 1600, 1200),
]
COUNTRIES = [("US", "United States"), ("CA", "Canada"), ("GBR", "United Kingdom")]
SHIPPING = [(1, "Standard", "Five to seven days", 199), (2, "Express", "Two days", 899)]
COUPONS = {"SAVE100": 100}
CARD_TYPES = {"AmericanExpress", "Discover", "MasterCard", "Visa"}


class Context:
    """What the transport knows about the request: scheme, the uploaded file, if any."""

    def __init__(self, scheme, file_name=None, file_bytes=None):
        self.scheme = scheme
        self.file_name = file_name
        self.file_bytes = file_bytes


def _flag(text):
    return text == "true"


def _session(service, request, anonymous_allowed=False):
    session = service.store.session(request.text("sessionid"))
    if session is None or (session["anonymous"] and not anonymous_allowed):
        raise ActionFailed("invalid_sessionid")
    return session


class ActionFailed(Exception):
    def __init__(self, word):
        super().__init__(word)
        self.word = word


# Login endpoint

def anonymous_login(service, request, context):
    sourceid = request.text("sourceid")
    if not sourceid:
        return "invalid_sourceid", []
    return "success", [element("anon_sessionid", service.store.open_session(None, sourceid, True))]


def zelvo_login(service, request, context):
    sourceid, userid, password = request.text("sourceid"), request.text("userid"), request.text("password")
    if not sourceid:
        return "invalid_sourceid", []
    account = service.store.account(userid)
    if account is None:
        return "invalid_userid", []
    if account["password"] != password:
        return "invalid_password", []
    return "success", [element("sessionid", service.store.open_session(userid, sourceid, False))]


def zelvo_logout(service, request, context):
    session = _session(service, request, anonymous_allowed=True)
    service.store.close_session(session["sessionid"])
    return "success", []


def create_accounts(service, request, context):
    _session(service, request, anonymous_allowed=True)
    statuses = []
    for info in request.all("account_set/account_info"):
        email = request.text("email", info)
        notifications = request.text("get_notifications", info)
        if notifications not in ("1", "0"):
            raise BadRequest("invalid_xml", f"get_notifications {notifications!r}")
        if "@" not in email:
            word = "invalid_userid"
        elif service.store.add_account(email, request.text("password", info),
                                       request.text("first_name", info), notifications == "1"):
            word = "success"
        else:
            word = "duplicate_account"
        statuses.append(element("account_status", element("email", email), element("status", word)))
    if not statuses:
        raise BadRequest("invalid_xml", "no account_info")
    return "success", [element("account_status_set", *statuses)]


# Query endpoint

def get_albums(service, request, context):
    session = _session(service, request)
    albums = []
    for album in service.store.albums(session["email"]):
        thumb = "" if album["sample"] else f"http://{service.host}/thumbs/{album['id']}.jpg"
        albums.append(element(
            "album", element("collectionid", album["id"]), element("title", album["title"]),
            element("description", album["description"]), element("thumb_url", thumb),
            element("thumb_width", 96 if thumb else 0), element("thumb_height", 72 if thumb else 0),
            element("date", element("day", album["day"]), element("month", album["month"]),
                    element("year", album["year"])),
            element("sample", "true" if album["sample"] else "false")))
    return "success", [element("album_set", *albums)]


def get_photo_status(service, request, context):
    session = _session(service, request)
    statuses = []
    for node in request.all("photo_set/id"):
        photo_id = int(node.text or "0")
        photo = service.store.photo(photo_id, session["email"])
        if photo is None or not photo["uploaded"]:
            statuses.append(element("photo_status", element("photoid", photo_id),
                                    element("status", "unknown_photo")))
            continue
        albums = [element("collectionid", a) for a in service.store.photo_albums(photo_id)]
        statuses.append(element("photo_status", element("photoid", photo_id), element("status", "success"),
                                element("collection_set", *albums)))
    return "success", [element("photo_status_set", *statuses)]


def _target_album(service, request, session, name_tag, desc_tag):
    """The album that a copy or upload goes to: an existing one, or a new one made from the request."""
    album_id = request.number("collectionid")
    if album_id == 0:
        date = request.root.find("collection_date")
        day, month, year = ((request.number("day", date), request.number("month", date),
                             request.number("year", date)) if date is not None else (0, 0, 0))
        return service.store.add_album(session["email"], request.text(name_tag),
                                       request.text(desc_tag), day, month, year)
    album = service.store.album(album_id, session["email"])
    if album is None or album["sample"]:
        raise ActionFailed("invalid_collection")
    return album_id


def copy_photos(service, request, context):
    session = _session(service, request)
    ids = [int(n.text or "0") for n in request.all("photo_set/photoid")]
    if len(ids) != len(set(ids)):
        raise BadRequest("invalid_xml", "a photo id is listed twice")
    if ids != sorted(ids):
        raise BadRequest("invalid_xml", "photo ids are not in ascending order")
    album_id = _target_album(service, request, session, "collection_name", "collection_desc")
    statuses = []
    for photo_id in ids:
        photo = service.store.photo(photo_id, session["email"])
        word = "success" if photo is not None and photo["uploaded"] else "unknown_photo"
        if word == "success":
            service.store.put_in_album(album_id, photo_id)
        statuses.append(element("copy_status", element("photoid", photo_id), element("status", word)))
    return "success", [element("collectionid", album_id), element("copy_status_set", *statuses)]


def share_albums(service, request, context):
    session = _session(service, request)
    for tag in ("send_confirmation_email", "allow_anonymous"):
        if request.text(tag) not in ("true", "false"):
            raise BadRequest("invalid_xml", f"{tag} is not true or false")
    addresses = [n.text or "" for n in request.all("email_set/email_address")]
    albums = [int(n.text or "0") for n in request.all("album_set/album")]
    if not addresses or not albums:
        raise BadRequest("invalid_xml", "nothing to share")
    email_statuses = [element("email_status", element("email_address", a),
                              element("status", "success" if "@" in a else "invalid_userid"))
                      for a in dict.fromkeys(addresses)]
    album_statuses = [element("album_status", element("collectionid", a),
                              element("status", "success" if service.store.album(a, session["email"])
                                      else "invalid_collection"))
                      for a in albums]
    return "success", [element("email_status_set", *email_statuses),
                       element("album_status_set", *album_statuses)]


def get_order_status(service, request, context):
    session = _session(service, request)
    order = service.store.order(request.number("orderid"), session["email"])
    if order is None:
        return "invalid_orderid", []
    # An order still being put together is not known to fulfilment yet.
    state = "unknown" if order["state"] == "open" else order["state"]
    return "success", [element("order_status", state)]


# Purchase endpoint

def get_inventory(service, request, context):
    _session(service, request)
    products = [element("inventory", element("sku", sku), element("description", desc),
                        element("caption", caption), element("price", price),
                        element("on_sale", "true" if sale else "false"), element("sale_price", sale),
                        element("can_gift_wrap", "true" if wrap else "false"),
                        element("min_res", element("long_side", long_side), element("short_side", short_side)))
                for sku, desc, caption, price, sale, wrap, long_side, short_side in INVENTORY]
    countries = [element("country", element("iso_countrycode", code), element("name", name))
                 for code, name in COUNTRIES]
    return "success", [element("inventory_set", *products), element("country_set", *countries)]


def _open_order(service, request, session):
    order = service.store.order(request.number("orderid"), session["email"])
    if order is None:
        raise ActionFailed("invalid_orderid")
    if order["state"] != "open":
        raise ActionFailed("invalid_sequence")
    return order


def open_order(service, request, context):
    session = _session(service, request)
    email = session["email"]
    products = {p[0]: p for p in INVENTORY}
    items, item_infos, photo_infos, clients = [], [], [], {}
    orderid = service.store.insert("orders", email=email, state="open", items="[]", addresses=0,
                                   methods=0, coupon=None, authorized=0)
    for position, node in enumerate(request.all("order_item_set/order_item")):
        if request.number("seqno", node) != position:
            raise BadRequest("invalid_xml", "seqno out of order")
        sku, quantity = request.number("sku", node), request.number("quantity", node)
        word = "success" if sku in products and quantity > 0 else "invalid_sku"
        for photo in request.all("photo_set/photo", node):
            clientid, photo_id = request.number("clientid", photo), request.number("photoid", photo)
            trim = request.text("trim", photo)
            if trim not in ("true", "false"):
                raise BadRequest("invalid_xml", "trim is not true or false")
            if photo_id == 0:
                use = request.number("use_clientid", photo, required=False)
                if use is not None:
                    if use not in clients:
                        raise BadRequest("invalid_xml", f"use_clientid {use} names no earlier photo")
                    photo_id = clients[use]
                else:
                    width, height = request.number("photo_width", photo), request.number("photo_height", photo)
                    photo_id = service.store.add_photo(email, uploaded=False, orderid=orderid,
                                                       width=width, height=height)
                    photo_infos.append(element("photo_info", element("clientid", clientid),
                                               element("photoid", photo_id), element("status", "success")))
            elif service.store.photo(photo_id, email) is None:
                word = "unknown_photo"
            clients[clientid] = photo_id
            items.append({"sku": sku, "quantity": quantity, "photo": photo_id, "trim": trim == "true"})
        item_infos.append(element("item_info", element("seqno", position), element("status", word)))
    service.store.set_order(orderid, items=json.dumps(items))
    return "success", [element("orderid", orderid), element("item_info_set", *item_infos),
                       element("photo_info_set", *photo_infos)]


def set_shipping_addresses(service, request, context):
    session = _session(service, request)
    order = _open_order(service, request, session)
    infos = []
    for node in request.all("shipping_address_set/shipping_address"):
        fields = {tag: request.text(tag, node) for tag in (
            "first_name", "last_name", "address1", "address2", "city", "state", "country_code",
            "postal_code", "phone")}
        position = request.number("clientid", node)
        address_id = service.store.insert("addresses", orderid=order["id"], position=position,
                                          ship_code=None, **fields)
        if fields["country_code"] not in {c for c, _ in COUNTRIES}:
            word, options = "cant_ship_there", []
        elif not fields["phone"]:
            word, options = "phone_required", []
        else:
            word = "success"
            options = [element("shipping_option", element("ship_code", code), element("title", title),
                               element("description", desc), element("price", price))
                       for code, title, desc, price in SHIPPING]
        infos.append(element("shipping_info", element("clientid", position), element("addressid", address_id),
                             element("status", word), element("shipping_option_set", *options)))
    service.store.set_order(order["id"], addresses=len(infos))
    return "success", [element("shipping_info_set", *infos)]


def _summary(service, order):
    items = json.loads(order["items"])
    prices = {p[0]: (p[1], p[4] or p[3]) for p in INVENTORY}
    lines = []
    subtotal = 0
    for item in items:
        desc, price = prices.get(item["sku"], ("Unknown", 0))
        total = price * item["quantity"]
        subtotal += total
        lines.append(element("item", element("type", "prints"), element("desc", desc),
                             element("quantity", item["quantity"]), element("price_ea", price),
                             element("total", total), element("thumb_url", ""),
                             element("photoid", item["photo"]), element("taxable", "true"),
                             element("trim", "true" if item["trim"] else "false")))
    credit = COUPONS.get(order["coupon"] or "", 0)
    recipients, grand = [], 0
    for address in service.store.query("SELECT * FROM addresses WHERE orderid = ? ORDER BY position",
                                       order["id"]):
        shipping = next((s for s in SHIPPING if s[0] == address["ship_code"]), (0, "None", "", 0))
        tax = subtotal * 5 // 100
        total = subtotal - credit + tax + shipping[3]
        grand += total
        credits = [element("credit_set", element("credit", element("desc", "Coupon " + order["coupon"]),
                                                  element("amount", credit), element("type", "print")))] if credit else []
        recipients.append(element(
            "recipient", element("subtotal_1", subtotal), element("subtotal_2", subtotal - credit),
            element("subtotal_3", subtotal - credit + tax), element("total", total),
            element("address", *[element(tag, address[tag] or "") for tag in (
                "first_name", "last_name", "address1", "address2", "city", "state", "postal_code",
                "country_code", "phone")]),
            *credits, element("tax_set", element("tax", element("desc", "Sales tax"), element("amount", tax))),
            element("shipping", element("desc", shipping[1]), element("price", shipping[3]))))
    return element("order_summary", element("grand_total", grand), element("item_set", *lines),
                   element("recipient_set", *recipients))


def set_shipping_methods(service, request, context):
    session = _session(service, request)
    order = _open_order(service, request, session)
    statuses = []
    for node in request.all("shipping_method_set/shipping_method"):
        address_id, code = request.number("addressid", node), request.number("ship_code", node)
        known = service.store.one("SELECT 1 FROM addresses WHERE id = ? AND orderid = ?", address_id, order["id"])
        word = "success" if known and any(s[0] == code for s in SHIPPING) else "invalid_ship_code"
        if word == "success":
            service.store.query("UPDATE addresses SET ship_code = ? WHERE id = ?", code, address_id)
        statuses.append(element("shipping_status", element("addressid", address_id), element("status", word)))
    service.store.set_order(order["id"], methods=1)
    order = service.store.order(order["id"], session["email"])
    return "success", [element("shipping_status_set", *statuses), _summary(service, order)]


def set_coupon(service, request, context):
    session = _session(service, request)
    order = _open_order(service, request, session)
    code = request.text("coupon_code")
    if code not in COUPONS:
        return "invalid_offer", []
    service.store.set_order(order["id"], coupon=code)
    return "success", [_summary(service, service.store.order(order["id"], session["email"]))]


def _luhn(number):
    digits = [int(d) for d in reversed(number)]
    return sum(d if i % 2 == 0 else (d * 2 - 9 if d > 4 else d * 2) for i, d in enumerate(digits)) % 10 == 0


def authorize_cc(service, request, context):
    session = _session(service, request)
    order = _open_order(service, request, session)
    card = request.root.find("credit_card")
    billing = request.root.find("billing_address")
    if card is None or billing is None:
        raise BadRequest("invalid_xml", "no credit_card or billing_address")
    for tag in ("first_name", "last_name", "address1", "city", "postal_code", "phone"):
        request.text(tag, billing)
    number = request.text("number", card)
    month, year = request.number("exp_month", card), request.number("exp_year", card)
    today = datetime.date.today()
    if (request.text("type", card) not in CARD_TYPES or not number.isdigit() or not 13 <= len(number) <= 19
            or not _luhn(number) or not 1 <= month <= 12 or (year, month) < (today.year, today.month)):
        return "invalid_cc_data", []
    if number.startswith("4000000000000002"):
        return "cc_rejected", []
    service.store.set_order(order["id"], authorized=1)
    return "success", []


def submit_order(service, request, context):
    session = _session(service, request)
    order = _open_order(service, request, session)
    if not (order["addresses"] and order["methods"] and order["authorized"]):
        return "incomplete_order", []
    waiting = service.store.one("SELECT 1 FROM photos WHERE orderid = ? AND uploaded = 0", order["id"])
    if waiting:
        return "incomplete_order", []
    service.store.set_order(order["id"], state="submitted")
    return "success", []


# Upload endpoint

def upload_photo(service, request, context):
    session = _session(service, request)
    email = session["email"]
    if request.text("auto_submit") != "false":
        raise BadRequest("invalid_xml", "auto_submit must be false")
    if not request.text("upload_source"):
        return "invalid_upload_source", []
    if context.file_bytes is None:
        return "no_valid_photos", []
    if not context.file_bytes.startswith(b"\xff\xd8"):
        return "invalid_image_type", []
    caption = request.text("caption")
    orderid = request.number("orderid", required=False)
    if orderid is not None:
        order = service.store.order(orderid, email)
        if order is None:
            return "invalid_orderid", []
        photo_id = request.number("photoid")
        photo = service.store.photo(photo_id, email)
        if photo is None or photo["orderid"] != orderid:
            return "invalid_photoid", []
        service.store.query("UPDATE photos SET uploaded = 1, caption = ?, size = ? WHERE id = ?",
                            caption, len(context.file_bytes), photo_id)
    else:
        photo_id = service.store.add_photo(email, caption, len(context.file_bytes))
    album_id = _target_album(service, request, session, "collection_name", "collection_description")
    service.store.put_in_album(album_id, photo_id)
    return "success", [element("photoid", photo_id), element("collectionid", album_id)]


ENDPOINTS = {
    "/servlet/PartnerLoginXMI": ("partner_login", {f.__name__: f for f in (
        anonymous_login, zelvo_login, zelvo_logout, create_accounts)}),
    "/servlet/PartnerQueryXMI": ("partner_query", {f.__name__: f for f in (
        get_albums, get_photo_status, copy_photos, share_albums, get_order_status)}),
    "/servlet/PartnerPurchaseXMI": ("partner_purchase", {f.__name__: f for f in (
        get_inventory, open_order, set_shipping_addresses, set_shipping_methods, set_coupon,
        authorize_cc, submit_order)}),
    "/servlet/PartnerUploadXMI": ("partner_upload", {f.__name__: f for f in (upload_photo,)}),
}
SECURE_ACTIONS = {"anonymous_login", "zelvo_login", "zelvo_logout", "create_accounts", "authorize_cc"}
