// Reading replies: the root check, lookups that ignore case, repeated leaves, sets and item statuses.
#include "zvcomm/CommError.h"
#include "zvcomm/XmiResponse.h"
#include "zvcomm/zvcomm.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Parses text and runs Parse on the reply. A parser failure is thrown as a CommError carrying the
// parser's HRESULT, so Raised reports it the same way as any failure of the reply code.
CXmiResponse Read(const std::string& text) {
  XMLDocumentHandle handle = nullptr;
  const HRESULT hr = ParseXMLDocumentStream(text.c_str(), &handle);
  if (FAILED(hr)) throw CommError(hr);
  CXmiResponse reply{XmlDocument(handle)};
  reply.Parse();
  return reply;
}

// Returns S_OK when body finishes, or the HRESULT of the CommError it throws. Any other exception
// passes through and fails the test.
HRESULT Raised(const std::function<void()>& body) {
  try {
    body();
    return S_OK;
  } catch (const CommError& e) {
    return e.hr();
  }
}

TEST(XmiResponse, RootMustAnswerTheRequest) {
  const struct {
    const char* root;
    HRESULT hr;
  } cases[] = {
      {"<partner_login_response action=\"zelvo_login\" version=\"3.0\"/>", S_OK},
      {"<PARTNER_LOGIN_RESPONSE action=\"zelvo_login\" version=\"3.0\"/>", S_OK},
      {"<partner_login_response action=\"Zelvo_Login\" version=\"3.0\"/>", ZVC_E_BADREPLY},
      {"<partner_login_response action=\"zelvo_login\" version=\"3.00\"/>", ZVC_E_BADREPLY},
      {"<partner_login_response version=\"3.0\"/>", ZVC_E_BADREPLY},
      {"<partner_login_response action=\"zelvo_login\"/>", ZVC_E_BADREPLY},
      {"<partner_query_response action=\"zelvo_login\" version=\"3.0\"/>", ZVC_E_BADREPLY},
      {"<partner_login action=\"zelvo_login\" version=\"3.0\"/>", ZVC_E_BADREPLY},
  };
  // Taken together, the cases expect the following. The root name must be the request name plus
  // "_response", in any case. The action must match exactly, case included. The version must be
  // exactly "3.0". Both attributes are required.
  for (const auto& c : cases) {
    EXPECT_EQ(Raised([&] { Read(c.root).CheckRoot("partner_login", "zelvo_login"); }), c.hr) << c.root;
  }
}

TEST(XmiResponse, LeavesChildrenAndStatus) {
  const CXmiResponse reply = Read(
      "<?xml version=\"1.0\"?>\r\n<r action=\"a\" version=\"3.0\">\r\n"
      "  <status>Success</status><SessionID>abc</SessionID>\r\n"
      "  <n>1</n><n>2</n><empty/>\r\n"
      "  <title>Ann&apos;s &amp; Bob&apos;s</title>\r\n"
      "  <date><day>14</day></date>text<!-- a comment --></r>");
  const CXmiNode& root = reply.Root();
  // The lookup ignores case: "sessionid" finds <SessionID>.
  EXPECT_EQ(root.GetLeaf("sessionid"), "abc");
  // With a repeated leaf, GetLeaf gives the first one.
  EXPECT_EQ(root.GetLeaf("n"), "1");
  EXPECT_EQ(root.GetLeaves("n"), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(root.GetLeaves("none").empty());
  EXPECT_TRUE(root.HasLeaf("empty"));
  EXPECT_EQ(root.GetLeaf("empty"), "");
  EXPECT_EQ(root.GetLeaf("title"), "Ann's & Bob's");
  EXPECT_EQ(root.GetChild("DATE").GetLeaf("day"), "14");
  EXPECT_EQ(root.CountChildren("date"), 1u);
  // The expected text leaves out the line-break whitespace, the comment and the text inside child
  // elements.
  EXPECT_EQ(root.Text(), "text");
  EXPECT_EQ(CXmiResponse::GetStatus(root), ZVC_E_BADREPLY);  // status words keep their case
  EXPECT_EQ(Raised([&] { root.GetLeaf("missing"); }), ZVC_E_BADREPLY);
  EXPECT_EQ(Raised([&] { root.GetChild("n"); }), ZVC_E_BADREPLY);  // a leaf is no child
  EXPECT_EQ(Raised([&] { root.GetAttribute("missing"); }), ZVC_E_BADREPLY);
}

TEST(XmiResponse, ItemStatusesMatchByKeyTheLastOneWinning) {
  const CXmiResponse reply = Read(
      "<r><copy_status_set>"
      "<copy_status><photoid>5</photoid><status>unknown_photo</status></copy_status>"
      "<copy_status><photoid>6</photoid><status>success</status></copy_status>"
      "<copy_status><photoid>5</photoid><status>success</status></copy_status>"
      "</copy_status_set><none_set/>"
      "<bad_set><bad><status>success</status></bad></bad_set></r>");
  // Items are the copy_status elements under copy_status_set, keyed by their photoid leaf.
  const CXmiItemMatcher matcher(reply.Root(), "copy_status_set", "copy_status", "photoid");
  // Every output starts at 7, so a Match that writes nothing shows as an unchanged value.
  DWORD five = 7, six = 7, seven = 7;
  // Photo 5 appears twice. The later "success" item sets 0, overriding the earlier
  // "unknown_photo".
  matcher.Match("5", five);
  matcher.Match("6", six);
  matcher.Match("7", seven);
  EXPECT_EQ(five, 0u);
  EXPECT_EQ(six, 0u);
  EXPECT_EQ(seven, 7u);  // no item names it
  // An empty set gives no items, but a missing set raises.
  EXPECT_TRUE(reply.Root().Items("none_set", "x").empty());
  EXPECT_EQ(Raised([&] { reply.Root().Items("missing_set", "x"); }), ZVC_E_BADREPLY);
  // The bad item has no photoid leaf, so Match raises rather than skipping it.
  const CXmiItemMatcher keyless(reply.Root(), "bad_set", "bad", "photoid");
  EXPECT_EQ(Raised([&] { keyless.Match("5", five); }), ZVC_E_BADREPLY);
}

}  // namespace
