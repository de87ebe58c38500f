// Making documents from memory, files and URLs: what is accepted, what is refused, and that a parse
// never fetches what a document points to.
#include "AlbumListReply.h"
#include "LocalHttpServer.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zvxml_test {
namespace {

// One input that must not parse: a label for failure messages and the text itself.
struct Refused {
  const char* what;
  std::string text;
};

// Each text must fail to parse, with no handle made and the out value untouched.
TEST(ParseXMLDocumentStream, RefusesTextThatIsNotAWellFormedDocument) {
  // Each breaks a different rule; &nbsp; fails because XML predefines only five entities and this
  // document declares none.
  const Refused cases[] = {
      {"empty text", ""},
      {"plain words", "not xml at all"},
      {"unclosed element", "<album><title>x</album>"},
      {"mismatched end tag", "<album></albums>"},
      {"declaration only", "<?xml version=\"1.0\"?>"},
      {"two roots", "<a/><b/>"},
      {"undeclared entity", "<a>&nbsp;</a>"},
      {"bytes that are not UTF-8", "<a>caf\xE9</a>"},
      {"text after the root", "<a/>trailing"},
  };
  for (const Refused& c : cases) {
    XMLDocumentHandle document = UntouchedDocument();
    const HRESULT hr = ParseXMLDocumentStream(c.text.c_str(), &document);
    EXPECT_TRUE(FAILED(hr)) << c.what;
    EXPECT_EQ(document, UntouchedDocument()) << c.what;
    // Only empty text must give E_INVALIDARG; the others may fail with any code.
    if (c.text.empty()) {
      EXPECT_EQ(hr, E_INVALIDARG);
    }
  }
}

TEST(ParseXMLDocumentStream, GivesOneHandlePerParse) {
  // Two parses of the same text give two distinct handles that read alike.
  Document a = Parse("<a/>");
  Document b = Parse("<a/>");
  ASSERT_NE(a.get(), nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(TagName(Root(a)), TagName(Root(b)));
}

TEST(ParseXMLDocumentFile, ReadsAFileWithOrWithoutAByteOrderMark) {
  const std::string body = "<?xml version=\"1.0\"?>\r\n<ALBUM title=\"Noël\">Ærø</ALBUM>\r\n";
  for (const bool bom : {false, true}) {
    // The three bytes put in front are the UTF-8 byte order mark; with or without them, the
    // non-ASCII tag text and attribute must come back identical.
    TempFile file(bom ? "bom.xml" : "plain.xml", (bom ? "\xEF\xBB\xBF" : "") + body);
    Document document;
    ASSERT_EQ(ParseXMLDocumentFile(file.path().c_str(), document.put()), S_OK) << file.path();
    const DOMHandle root = Root(document);
    EXPECT_EQ(TagName(root), "ALBUM");
    EXPECT_EQ(Text(root), "Ærø");
    EXPECT_EQ(Attribute(root, "title"), "Noël");
  }
}

TEST(ParseXMLDocumentFile, FailsForAMissingOrMalformedFile) {
  TempFile malformed("malformed.xml", "<album><title></album>");
  // A sibling name of the malformed file that no TempFile here creates, so opening it fails.
  const std::string missing = malformed.path() + ".missing";
  for (const std::string& path : {missing, malformed.path()}) {
    XMLDocumentHandle document = UntouchedDocument();
    EXPECT_TRUE(FAILED(ParseXMLDocumentFile(path.c_str(), &document))) << path;
    EXPECT_EQ(document, UntouchedDocument()) << path;
  }
}

TEST(ParseXMLDocumentURL, ReadsWhatTheServerGives) {
  // Serves a three-album reply at one path; the request list below shows the parse fetched it
  // exactly once.
  LocalHttpServer server({{"/albums.xml", AlbumListReply(3)}});
  Document document;
  ASSERT_EQ(ParseXMLDocumentURL((server.base() + "/albums.xml").c_str(), document.put()), S_OK);
  const Node root = ReadTree(Root(document));
  ASSERT_NE(root.Find("album_set"), nullptr);
  // Find gives the first album, whose title is album 0's.
  EXPECT_EQ(root.Find("album_set")->Find("album")->Leaf("title"), AlbumTitle(0));
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/albums.xml"});
}

TEST(ParseXMLDocumentURL, FailsForAMissingDocument) {
  // With no bodies every path gets 404, which the parse must treat as failure.
  LocalHttpServer server;
  XMLDocumentHandle document = UntouchedDocument();
  EXPECT_TRUE(FAILED(ParseXMLDocumentURL((server.base() + "/none.xml").c_str(), &document)));
  EXPECT_EQ(document, UntouchedDocument());
}

// Documents that name an outside resource in every way XML allows. A parse may succeed or fail on
// them, but it must not fetch: the server sees every attempt.
TEST(Parse, NeverFetchesWhatADocumentPointsTo) {
  // Bodies that would put FETCHED into the tree if fetched; the request lists are the firm check,
  // since a fetch need not show in the text.
  LocalHttpServer server({{"/outside.dtd", "<!ENTITY leak \"FETCHED\">"}, {"/leak.txt", "FETCHED"}});
  const std::string base = server.base();
  // External DTD by SYSTEM and by PUBLIC id, an external entity in content, a parameter entity, an
  // external entity in an attribute value, a stylesheet processing instruction and a
  // schemaLocation attribute.
  const std::string documents[] = {
      "<!DOCTYPE r SYSTEM \"" + base + "/outside.dtd\"><r>&leak;</r>",
      "<!DOCTYPE r PUBLIC \"-//Kestrune//Test//EN\" \"" + base + "/outside.dtd\"><r>&leak;</r>",
      "<!DOCTYPE r [<!ENTITY leak SYSTEM \"" + base + "/leak.txt\">]><r>&leak;</r>",
      "<!DOCTYPE r [<!ENTITY % outside SYSTEM \"" + base + "/outside.dtd\"> %outside;]><r>&leak;</r>",
      "<!DOCTYPE r [<!ENTITY leak SYSTEM \"" + base + "/leak.txt\">]><r a=\"&leak;\"/>",
      "<?xml-stylesheet type=\"text/xsl\" href=\"" + base + "/leak.txt\"?><r/>",
      "<r xmlns:x=\"" + base + "/leak.txt\" x:schemaLocation=\"" + base + "/leak.txt\"/>",
  };
  for (const std::string& text : documents) {
    Document document;
    // Several of these use &leak; with no declaration the parser can reach, so a failed parse is
    // accepted too.
    if (SUCCEEDED(ParseXMLDocumentStream(text.c_str(), document.put()))) {
      EXPECT_EQ(ReadTree(Root(document)).text.find("FETCHED"), std::string::npos) << text;
    }
  }
  // A document read from a URL has a base a relative reference could resolve against.
  LocalHttpServer host({{"/doc.xml", "<!DOCTYPE r SYSTEM \"outside.dtd\"><r>&leak;</r>"},
                        {"/outside.dtd", "<!ENTITY leak \"FETCHED\">"}});
  // The DOCTYPE gives only outside.dtd, which resolved against this document's URL would hit the
  // host's /outside.dtd.
  Document fromUrl;
  if (SUCCEEDED(ParseXMLDocumentURL((host.base() + "/doc.xml").c_str(), fromUrl.put()))) {
    EXPECT_EQ(ReadTree(Root(fromUrl)).text.find("FETCHED"), std::string::npos);
  }
  // No document made any request to the first server.
  EXPECT_EQ(server.requests(), std::vector<std::string>{});
  // The host saw only the document itself, never the DTD beside it.
  EXPECT_EQ(host.requests(), std::vector<std::string>{"/doc.xml"});
}

TEST(Parse, NeverReadsAFileADocumentPointsTo) {
  TempFile dtd("outside.dtd", "<!ENTITY leak \"FETCHED\">");
  TempFile leak("leak.txt", "FETCHED");
  // The bare file name, so the DOCTYPE in relative.xml names the DTD relative to the document.
  const std::string name = dtd.path().substr(dtd.path().find_last_of('\\') + 1);
  TempFile relative("relative.xml", "<!DOCTYPE r SYSTEM \"" + name + "\"><r>&leak;</r>");
  // Names the leak file by its full path.
  TempFile absolute("absolute.xml", "<!DOCTYPE r [<!ENTITY leak SYSTEM \"" + leak.path() + "\">]><r>&leak;</r>");
  for (const TempFile* file : {&relative, &absolute}) {
    // Both are well formed: the reference to the entity only shows what was read for it.
    Document document;
    ASSERT_EQ(ParseXMLDocumentFile(file->path().c_str(), document.put()), S_OK) << file->path();
    // The root's text would hold FETCHED had either referenced file been read.
    EXPECT_EQ(ReadTree(Root(document)).text.find("FETCHED"), std::string::npos) << file->path();
  }
}

}  // namespace
}  // namespace zvxml_test
