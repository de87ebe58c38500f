// Request documents: the exact bytes of flat and nested requests and how texts are written.
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/XmiElement.h"

#include <gtest/gtest.h>

namespace {

// MakeRequest for Login gives a partner_login root carrying the action and version 3.0. Each text
// child is one line with a four-space indent, and every line, the last included, ends in CRLF.
TEST(XmiElement, FlatRequestIsOneLinePerChildWithCrLf) {
  CXmiElement login = CCommMgr::MakeRequest(Endpoint::Login, "zelvo_login");
  login.AddText("sourceid", "KESTRUNE_WIN_3_0");
  login.AddText("userid", "ann@example.com");
  login.AddText("password", "secret");
  EXPECT_EQ(login.ToDocument(),
            "<?xml version=\"1.0\"?>\r\n"
            "<partner_login action=\"zelvo_login\" version=\"3.0\">\r\n"
            "    <sourceid>KESTRUNE_WIN_3_0</sourceid>\r\n"
            "    <userid>ann@example.com</userid>\r\n"
            "    <password>secret</password>\r\n"
            "</partner_login>\r\n");
}

// Opening tags and leaf children carry the same four-space indent at any depth, while closing tags
// of elements with children start at column zero. AddFlag writes 1 or 0.
TEST(XmiElement, NestedChildrenIndentOnlyTheirFirstLine) {
  CXmiElement request = CCommMgr::MakeRequest(Endpoint::Login, "create_accounts");
  request.AddText("sessionid", "S1");
  CXmiElement& account = request.AddElement("account_set").AddElement("account_info");
  account.AddText("email", "ann@example.com");
  account.AddFlag("get_notifications", true);
  account.AddFlag("other", false);
  EXPECT_EQ(request.ToDocument(),
            "<?xml version=\"1.0\"?>\r\n"
            "<partner_login action=\"create_accounts\" version=\"3.0\">\r\n"
            "    <sessionid>S1</sessionid>\r\n"
            "    <account_set>\r\n"
            "    <account_info>\r\n"
            "    <email>ann@example.com</email>\r\n"
            "    <get_notifications>1</get_notifications>\r\n"
            "    <other>0</other>\r\n"
            "</account_info>\r\n"
            "</account_set>\r\n"
            "</partner_login>\r\n");
}

// Each case is written as the only child of a bare root, so its expected text is wrapped in the
// fixed header, the root lines and the indent.
TEST(XmiElement, ValuesAndTexts) {
  struct Case {
    const char* name;
    std::function<void(CXmiElement&)> add;
    const char* written;
  };
  const Case cases[] = {
      {"letters as they are", [](CXmiElement& e) { e.AddText("v", "Hello World"); }, "<v>Hello World</v>"},
      {"null text is empty", [](CXmiElement& e) { e.AddText("v", nullptr); }, "<v></v>"},
      {"apostrophe in CDATA", [](CXmiElement& e) { e.AddText("v", "Ann's"); }, "<v><![CDATA[Ann's]]></v>"},
      {"ampersand and percent", [](CXmiElement& e) { e.AddText("v", "A & B 10%"); }, "<v><![CDATA[A & B 10%]]></v>"},
      {"section end is split", [](CXmiElement& e) { e.AddText("v", "a]]>b]]>"); },
       "<v><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]></v>"},
      {"largest identifier", [](CXmiElement& e) { e.AddId("v", 18446744073709551615ull); },
       "<v>18446744073709551615</v>"},
      {"negative number", [](CXmiElement& e) { e.AddNumber("v", -32768); }, "<v>-32768</v>"},
      {"line breaks kept", [](CXmiElement& e) { e.AddText("v", "one\r\ntwo"); }, "<v>one\r\ntwo</v>"},
      {"UTF-8 kept", [](CXmiElement& e) { e.AddText("v", "K\xc3\xb6ln"); }, "<v>K\xc3\xb6ln</v>"},
  };
  for (const Case& c : cases) {
    CXmiElement root("r");
    c.add(root);
    // The case name is printed on a mismatch because all cases run in one test.
    EXPECT_EQ(root.ToDocument(), std::string("<?xml version=\"1.0\"?>\r\n<r>\r\n    ") + c.written + "\r\n</r>\r\n")
        << c.name;
  }
}

// Attributes are written sorted by name, not in the order they were set, with quotes inside values
// left as they are. Setting a name again replaces its value, and an element with children does not
// write its own text.
TEST(XmiElement, AttributesInNameOrderUnescapedAndChildrenHideText) {
  CXmiElement root("r", "text that is not written");
  root.SetAttribute("version", "1");
  root.SetAttribute("action", "say \"hi\"");
  root.SetAttribute("action", "a\"b");  // replaces
  root.AddElement("c");
  EXPECT_EQ(root.ToDocument(), "<?xml version=\"1.0\"?>\r\n<r action=\"a\"b\" version=\"1\">\r\n    <c></c>\r\n</r>\r\n");
}

// The byte 0xE9 without continuation bytes is not valid UTF-8, so AddText raises E_INVALIDARG
// instead of writing it.
TEST(XmiElement, TextThatIsNotUtf8IsRefused) {
  CXmiElement root("r");
  try {
    root.AddText("v", "caf\xe9");
    FAIL() << "accepted";
  } catch (const CommError& e) {
    EXPECT_EQ(e.hr(), E_INVALIDARG);
  }
}

}  // namespace
