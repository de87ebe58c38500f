"""XMI documents from the service's side: multipart request bodies, request documents, replies."""
import re
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape, quoteattr


class BadRequest(Exception):
    """The request cannot be read at all; the word is the status the reply carries."""

    def __init__(self, word, detail=""):
        super().__init__(f"{word}: {detail}")
        self.word = word


def parse_multipart(content_type, body):
    """Returns {field name: (filename or None, bytes)} of a multipart/form-data body.

    Every part's content is followed by CR LF CR LF before the next delimiter line (one CR LF belongs
    to the delimiter, the other ends the part), and the body ends with the closing delimiter.
    """
    match = re.match(r'multipart/form-data;\s*boundary=(\S+)$', content_type or "")
    if not match:
        raise BadRequest("invalid_post", f"content type {content_type!r}")
    delimiter = b"--" + match.group(1).encode("latin-1")
    if not body.startswith(delimiter + b"\r\n"):
        raise BadRequest("invalid_post", "body does not start with the boundary")
    if not body.endswith(b"\r\n" + delimiter + b"--\r\n"):
        raise BadRequest("invalid_post", "body does not end with the closing boundary")
    fields = {}
    chunks = body[:-len(delimiter) - 6].split(b"\r\n" + delimiter + b"\r\n")
    chunks[0] = chunks[0][len(delimiter) + 2:]
    for chunk in chunks:
        head, sep, content = chunk.partition(b"\r\n\r\n")
        if not sep or not content.endswith(b"\r\n"):
            raise BadRequest("invalid_post", "a part is not terminated")
        content = content[:-2]
        disposition = head.decode("utf-8", "replace")
        name = re.search(r'name="([^"]*)"', disposition)
        filename = re.search(r'filename="([^"]*)"', disposition)
        if not name:
            raise BadRequest("invalid_post", "a part has no name")
        fields[name.group(1)] = (filename.group(1) if filename else None, content)
    return fields


class Request:
    """One request document: its root, action and version, and its children by tag."""

    def __init__(self, text):
        try:
            self.root = ElementTree.fromstring(text)
        except ElementTree.ParseError as error:
            raise BadRequest("invalid_xml", str(error)) from error
        self.tag = self.root.tag
        self.action = self.root.get("action", "")
        self.version = self.root.get("version", "")

    def text(self, tag, parent=None, required=True):
        node = (self.root if parent is None else parent).find(tag)
        if node is None:
            if required:
                raise BadRequest("invalid_xml", f"missing {tag}")
            return None
        return node.text or ""

    def number(self, tag, parent=None, required=True):
        value = self.text(tag, parent, required)
        if value is None:
            return None
        try:
            return int(value)
        except ValueError as error:
            raise BadRequest("invalid_xml", f"{tag} is not a number: {value!r}") from error

    def all(self, path, parent=None):
        return (self.root if parent is None else parent).findall(path)


def element(tag, *content):
    """An element as text; content is text (escaped) or already written child elements."""
    if not content:
        return Raw(f"<{tag}/>")
    inner = "".join(str(c) if isinstance(c, Raw) else escape(str(c)) for c in content)
    return Raw(f"<{tag}>{inner}</{tag}>")


class Raw(str):
    """Text that is already XML."""


def reply(root, action, status, children):
    body = "".join(children)
    return (f'<?xml version="1.0"?>\r\n<{root}_response action={quoteattr(action)} version="3.0">'
            f"<status>{escape(status)}</status>{body}</{root}_response>\r\n")
