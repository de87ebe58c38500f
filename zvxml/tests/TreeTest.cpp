// Walking a document: node kinds, texts, tag names, attributes, collections and their enumeration,
// and one handle per node however it is reached.
#include "XmlTestSupport.h"

#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zvxml_test {
namespace {

// Mixed content: an element, text, a comment and another element, which must come back as four
// items in that order.
TEST(Tree, ChildrenKeepDocumentOrderAndKind) {
  Document document = Parse("<r><e/>words<!-- note --><f>x</f></r>");
  const DOMHandle children = Children(Root(document));
  ASSERT_NE(children, nullptr);
  long length = 0;
  ASSERT_EQ(DOM_GetCollectionLength(children, &length), S_OK);
  ASSERT_EQ(length, 4);
  const int expectedTypes[] = {DOMNodeElement, DOMNodeText, DOMNodeComment, DOMNodeElement};
  // An empty element has empty text, and a comment's text is what lies between its delimiters,
  // spaces included.
  const char* expectedTexts[] = {"", "words", " note ", "x"};
  for (long i = 0; i < length; ++i) {
    const DOMHandle item = Item(children, i);
    EXPECT_EQ(NodeType(item), expectedTypes[i]) << i;
    EXPECT_EQ(Text(item), expectedTexts[i]) << i;
  }
}

TEST(Tree, ChildrenOfTextOnlyAndEmptyElements) {
  Document document = Parse("<r><t>only text</t><e/><s></s></r>");
  const DOMHandle all = Children(Root(document));
  // A text-only element still has a collection, holding one text node.
  const DOMHandle textOnly = Children(Item(all, 0));
  ASSERT_NE(textOnly, nullptr);
  long length = 0;
  EXPECT_EQ(DOM_GetCollectionLength(textOnly, &length), S_OK);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(NodeType(Item(textOnly, 0)), DOMNodeText);
  EXPECT_EQ(Text(Item(textOnly, 0)), "only text");
  // <e/> and <s></s> both count as having no children.
  for (long empty : {1, 2}) {
    DOMHandle children = UntouchedNode();
    // S_FALSE with a null handle, as Tree.h states for a node without children; the sentinel start
    // proves the null was written.
    EXPECT_EQ(DOM_GetChildren(Item(all, empty), &children), S_FALSE) << empty;
    EXPECT_EQ(children, nullptr) << empty;
  }
}

// One input and the UTF-8 text its root must give.
struct TextCase {
  const char* xml;
  std::string text;  // of the root element
};

TEST(Tree, TextsArriveAsUtf8WithMarkupResolved) {
  // Covers the five predefined entities, decimal and hex character references including one above
  // U+FFFF, literal non-ASCII, CDATA kept as written, and nested texts joined in order: a, b and c
  // give abc.
  const TextCase cases[] = {
      {"<r>plain</r>", "plain"},
      {"<r></r>", ""},
      {"<r>&lt;&amp;&gt;&quot;&apos;</r>", "<&>\"'"},
      {"<r>&#233;&#x20AC;&#x1F600;</r>", "é€😀"},
      {"<r>é€😀 ß</r>", "é€😀 ß"},
      {"<r><![CDATA[<b>bold</b> & more]]></r>", "<b>bold</b> & more"},
      {"<r>a<i>b</i>c</r>", "abc"},
  };
  for (const TextCase& c : cases) {
    Document document = Parse(c.xml);
    EXPECT_EQ(Text(Root(document)), c.text) << c.xml;
  }
}

// Tags written in upper case: the object model may report tag names in upper case.
TEST(Tree, NonAsciiTagNameLengthIsItsUtf8ByteCount) {
  // Lengths are bytes, not characters: Ä and É take two bytes each and € three, so "ÉTÉ_€" is 9
  // and "Ж" is 2.
  const std::string tags[] = {"ÄLBUM", "ÉTÉ_€", "Ж", "X"};
  for (const std::string& tag : tags) {
    Document document = Parse("<" + tag + "/>");
    const DOMHandle root = Root(document);
    int length = -1;
    ASSERT_EQ(DOM_GetTagNameLength(root, &length), S_OK);
    // tag.size() is that byte count, so a count of characters would fail here.
    EXPECT_EQ(length, static_cast<int>(tag.size())) << tag;
    EXPECT_EQ(TagName(root), tag);
  }
}

struct AttributeCase {
  const char* name;
  HRESULT result;
  std::string value;
};

// The values cover an entity reference, an empty value, double quotes inside single quotes, and
// inner spaces that must be kept.
TEST(Tree, AttributesByName) {
  Document document = Parse(
      "<album id=\"18446744073709551615\" title=\"Noël &amp; Ærø\" empty=\"\" "
      "quote='say \"hi\"' spaced=\" a  b \"/>");
  const DOMHandle root = Root(document);
  // id stays text, digit for digit; "titl" must not match "title", so lookup is by the exact name.
  const AttributeCase cases[] = {
      {"id", S_OK, "18446744073709551615"},
      {"title", S_OK, "Noël & Ærø"},
      {"empty", S_OK, ""},
      {"quote", S_OK, "say \"hi\""},
      {"spaced", S_OK, " a  b "},
      {"missing", E_FAIL, ""},
      {"titl", E_FAIL, ""},
  };
  for (const AttributeCase& c : cases) {
    if (c.result == S_OK) {
      EXPECT_EQ(Attribute(root, c.name), c.value) << c.name;
      continue;
    }
    // A missing name gives E_FAIL from both calls and writes neither the length nor the buffer.
    int length = -7;
    char buffer[8] = "intact";
    EXPECT_EQ(DOM_GetAttributeLength(root, c.name, &length), c.result) << c.name;
    EXPECT_EQ(DOM_GetAttribute(root, c.name, buffer), c.result) << c.name;
    EXPECT_EQ(length, -7) << c.name;
    EXPECT_STREQ(buffer, "intact") << c.name;
  }
}

// userData is a vector of handles; each call appends its item, so the vector holds them in
// enumeration order.
HRESULT __stdcall CollectHandle(DOMHandle item, void* handles) {
  static_cast<std::vector<DOMHandle>*>(handles)->push_back(item);
  return S_OK;
}

// Answers S_OK; used where the enumeration must be refused before any item.
HRESULT __stdcall AnswerOk(DOMHandle, void*) { return S_OK; }

TEST(Tree, SameNodeGivesTheSameHandleWhicheverWayItIsReached) {
  Document document = Parse("<R><A><B/><C>t</C></A><D/></R>");
  const DOMHandle root = Root(document);
  // A second lookup of the root gives the handle already given.
  EXPECT_EQ(Root(document), root);
  const DOMHandle rootChildren = Children(root);
  EXPECT_EQ(Children(root), rootChildren);
  const DOMHandle a = Item(rootChildren, 0);
  EXPECT_EQ(Item(rootChildren, 0), a);
  const DOMHandle aChildren = Children(a);
  const DOMHandle c = Item(aChildren, 1);

  DOMHandle parent = nullptr;
  // Climbing from C reaches the same A handle that indexing down gave.
  ASSERT_EQ(DOM_GetParent(c, &parent), S_OK);
  EXPECT_EQ(parent, a);
  ASSERT_EQ(DOM_GetParent(a, &parent), S_OK);
  EXPECT_EQ(parent, root);

  // Items handed to an enumeration are the same handles as the indexed ones.
  std::vector<DOMHandle> enumerated;
  ASSERT_EQ(DOM_EnumCollection(aChildren, CollectHandle, &enumerated), S_OK);
  // Enumeration and indexing must agree on each item's handle, so B and C have no second handle.
  EXPECT_EQ(enumerated, (std::vector<DOMHandle>{Item(aChildren, 0), c}));

  // Many repeated lookups give the same handles and leave the document readable.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(Root(document), root);
    // Each round walks the whole path from the root again, so a cache that grew a new entry or
    // dropped one would show as a different handle.
    ASSERT_EQ(Item(Children(Item(Children(root), 0)), 1), c);
    ASSERT_EQ(DOM_GetParent(c, &parent), S_OK);
    ASSERT_EQ(parent, a);
  }
  // Reads after a thousand rounds show the handles still work.
  EXPECT_EQ(Text(c), "t");
  EXPECT_EQ(TagName(Item(rootChildren, 1)), "D");
}

// Above the root element the object model may offer the document node; from there the root
// element must come back as the handle it already has, and the climb must end.
TEST(Tree, ClimbingAboveTheRootEndsAndComesBackToTheSameRoot) {
  // The comment before r gives the node above the root a child besides r.
  Document document = Parse("<!-- before --><r><a/></r>");
  const DOMHandle root = Root(document);
  DOMHandle above = UntouchedNode();
  const HRESULT hr = DOM_GetParent(root, &above);
  // Either answer is allowed, since the object model may or may not offer a node above the root.
  ASSERT_TRUE(hr == S_OK || hr == S_FALSE) << std::hex << hr;
  if (hr == S_FALSE) {
    EXPECT_EQ(above, nullptr);
    return;
  }
  EXPECT_NE(above, root);
  // The node above is a handle of its own and not an element.
  EXPECT_NE(NodeType(above), DOMNodeElement);
  bool rootFound = false;
  // When Children gives no collection, rootFound stays false and the expectation below fails.
  if (const DOMHandle top = Children(above)) {
    long length = 0;
    ASSERT_EQ(DOM_GetCollectionLength(top, &length), S_OK);
    for (long i = 0; i < length; ++i) {
      const DOMHandle item = Item(top, i);
      if (NodeType(item) == DOMNodeElement) {
        // The only element there must be the root's existing handle, not a new one.
        EXPECT_EQ(item, root);
        rootFound = true;
      }
    }
  }
  EXPECT_TRUE(rootFound);
  DOMHandle next = UntouchedNode();
  // One more step up must end the climb.
  EXPECT_EQ(DOM_GetParent(above, &next), S_FALSE);
  EXPECT_EQ(next, nullptr);
}

TEST(Tree, CollectionItemOutOfRangeIsNoInterface) {
  Document document = Parse("<r><a/><b/></r>");
  const DOMHandle children = Children(Root(document));
  // 2 equals the length, the first index past the end; -1 lies below the start.
  for (long index : {2L, 3L, 1000L, -1L}) {
    DOMHandle item = UntouchedNode();
    EXPECT_EQ(DOM_GetCollectionItem(children, index, &item), E_NOINTERFACE) << index;
    EXPECT_EQ(item, UntouchedNode()) << index;
  }
}

// An element handle where a collection is needed, or the reverse, is refused.
TEST(Tree, HandleOfTheWrongKindIsNoInterface) {
  Document document = Parse("<r><a/></r>");
  const DOMHandle element = Root(document);
  const DOMHandle collection = Children(element);
  long length = -1;
  DOMHandle out = UntouchedNode();
  int number = -1;
  // Three letters and the terminator fill the buffer.
  char buffer[4] = "abc";
  // Element handles where a collection is needed, then a collection where an element is needed;
  // the outputs checked last show that no refusal wrote anything.
  EXPECT_EQ(DOM_GetCollectionLength(element, &length), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetCollectionItem(element, 0, &out), E_NOINTERFACE);
  EXPECT_EQ(DOM_EnumCollection(element, AnswerOk, nullptr), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetChildren(collection, &out), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetParent(collection, &out), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetNodeType(collection, &number), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetTagNameLength(collection, &number), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetText(collection, buffer), E_NOINTERFACE);
  EXPECT_EQ(DOM_GetAttributeLength(collection, "a", &number), E_NOINTERFACE);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(out, UntouchedNode());
  EXPECT_EQ(number, -1);
  EXPECT_STREQ(buffer, "abc");
}

// One run: the procedure's answers, the result DOM_EnumCollection must give, and how many items it
// must reach.
struct EnumCase {
  const char* what;
  std::vector<HRESULT> answers;  // the procedure's answer at each call; S_OK once these run out
  HRESULT result;
  int calls;
};

// What Answer needs: its case, and the tag of every item it was called with, in order.
struct EnumRecord {
  const EnumCase* c;
  std::vector<std::string> tags;
};

HRESULT __stdcall Answer(DOMHandle item, void* userData) {
  auto* record = static_cast<EnumRecord*>(userData);
  // The number of tags so far is this call's index from 0: in "S_FALSE at the third" the third
  // call has index 2 and answers S_FALSE.
  const size_t call = record->tags.size();
  record->tags.push_back(TagName(item));
  return call < record->c->answers.size() ? record->c->answers[call] : S_OK;
}

TEST(Tree, EnumerationStopsAsTheProcedureAnswers) {
  Document document = Parse("<R><A/><B/><C/><D/></R>");
  const DOMHandle children = Children(Root(document));
  // S_FALSE stops the walk yet the result is S_OK; any failure stops it and is returned; other
  // success codes, neither S_OK nor S_FALSE, let it go on.
  const EnumCase cases[] = {
      {"all answered S_OK", {}, S_OK, 4},
      {"S_FALSE at the first", {S_FALSE}, S_OK, 1},
      {"E_FAIL at the first", {E_FAIL}, E_FAIL, 1},
      {"S_FALSE at the third", {S_OK, S_OK, S_FALSE}, S_OK, 3},
      {"another failure at the second", {S_OK, E_ACCESSDENIED}, E_ACCESSDENIED, 2},
      {"other successes go on", {2, 0x40000}, S_OK, 4},
  };
  const std::vector<std::string> order = {"A", "B", "C", "D"};
  for (const EnumCase& c : cases) {
    EnumRecord record{&c, {}};
    EXPECT_EQ(DOM_EnumCollection(children, Answer, &record), c.result) << c.what;
    // The tags reached are the first calls items of A, B, C, D: 3 calls give A, B, C.
    EXPECT_EQ(record.tags, std::vector<std::string>(order.begin(), order.begin() + c.calls)) << c.what;
  }
}

TEST(GetXMLDocumentInfo, ReportsVersionAndDoctype) {
  Document withDoctype = Parse("<?xml version=\"1.0\"?><!DOCTYPE albums [<!ELEMENT albums ANY>]><albums/>");
  XMLDocumentInfo info{sizeof(XMLDocumentInfo), nullptr, nullptr, nullptr};
  ASSERT_EQ(GetXMLDocumentInfo(withDoctype.get(), &info), S_OK);
  ASSERT_NE(info.version, nullptr);
  EXPECT_STREQ(info.version, "1.0");
  ASSERT_NE(info.doctype, nullptr);
  // Compared ignoring case because the object model may report names in upper case.
  EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, info.doctype, -1, "albums", -1), CSTR_EQUAL)
      << info.doctype;

  Document without = Parse("<albums/>");
  // Starts with a non-null doctype, so the null below proves the field was written.
  XMLDocumentInfo none{sizeof(XMLDocumentInfo), "x", "x", "x"};
  ASSERT_EQ(GetXMLDocumentInfo(without.get(), &none), S_OK);
  EXPECT_EQ(none.doctype, nullptr);
}

TEST(GetXMLDocumentInfo, RefusesARecordOfAnotherSize) {
  Document document = Parse("<albums/>");
  // Only the exact record size is accepted: 0, 12, one byte short and four bytes over are each
  // refused.
  for (DWORD size : {DWORD{0}, DWORD{12}, DWORD{sizeof(XMLDocumentInfo) - 1}, DWORD{sizeof(XMLDocumentInfo) + 4}}) {
    XMLDocumentInfo info{size, "v", "u", "d"};
    EXPECT_EQ(GetXMLDocumentInfo(document.get(), &info), E_INVALIDARG) << size;
    // The refused record keeps its strings.
    EXPECT_STREQ(info.version, "v");
    EXPECT_STREQ(info.doctype, "d");
  }
}

}  // namespace
}  // namespace zvxml_test
