// Missing arguments: every export refuses a null handle, out pointer, buffer or procedure, and an
// empty attribute name, with E_INVALIDARG and without touching anything it was given.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace zvxml_test {
namespace {

// Passed together with a null collection; if it runs at all, enumeration began before the
// arguments were checked.
HRESULT __stdcall NeverCalled(DOMHandle, void*) {
  ADD_FAILURE() << "the procedure was called";
  return S_OK;
}

TEST(Arguments, MissingArgumentsAreInvalid) {
  // An element with an attribute and a child, so element and collection are real handles and each
  // call below has exactly one argument missing.
  Document document = Parse("<r a=\"1\"><e/></r>");
  const XMLDocumentHandle doc = document.get();
  const DOMHandle element = Root(document);
  const DOMHandle collection = Children(element);
  ASSERT_NE(collection, nullptr);

  // Sentinel values for every out argument; the loop compares them after each call, so any write
  // shows.
  XMLDocumentHandle outDocument = UntouchedDocument();
  DOMHandle outNode = UntouchedNode();
  int number = -7;
  long count = -7;
  // Six letters and the terminator, inside an eight-byte buffer.
  char buffer[8] = "intact";
  // The right size and non-null strings, so GetXMLDocumentInfo has only the null argument to
  // refuse; any write would change version from "v".
  XMLDocumentInfo info{sizeof(XMLDocumentInfo), "v", "u", "d"};

  // Each call carries a label for failure messages; the lambdas capture by reference, so they
  // write into the shared sentinels. Calls with a real path or a loopback URL but a null out must
  // answer E_INVALIDARG rather than a file or network error.
  const std::pair<const char*, std::function<HRESULT()>> calls[] = {
      {"stream: null text", [&] { return ParseXMLDocumentStream(nullptr, &outDocument); }},
      {"stream: null out", [&] { return ParseXMLDocumentStream("<r/>", nullptr); }},
      {"file: null path", [&] { return ParseXMLDocumentFile(nullptr, &outDocument); }},
      {"file: empty path", [&] { return ParseXMLDocumentFile("", &outDocument); }},
      {"file: null out", [&] { return ParseXMLDocumentFile("C:\\x.xml", nullptr); }},
      {"url: null url", [&] { return ParseXMLDocumentURL(nullptr, &outDocument); }},
      {"url: empty url", [&] { return ParseXMLDocumentURL("", &outDocument); }},
      {"url: null out", [&] { return ParseXMLDocumentURL("http://127.0.0.1/", nullptr); }},
      {"info: null document", [&] { return GetXMLDocumentInfo(nullptr, &info); }},
      {"info: null record", [&] { return GetXMLDocumentInfo(doc, nullptr); }},
      {"root: null document", [&] { return DOM_GetRootElement(nullptr, &outNode); }},
      {"root: null out", [&] { return DOM_GetRootElement(doc, nullptr); }},
      {"children: null element", [&] { return DOM_GetChildren(nullptr, &outNode); }},
      {"children: null out", [&] { return DOM_GetChildren(element, nullptr); }},
      {"parent: null element", [&] { return DOM_GetParent(nullptr, &outNode); }},
      {"parent: null out", [&] { return DOM_GetParent(element, nullptr); }},
      {"type: null node", [&] { return DOM_GetNodeType(nullptr, &number); }},
      {"type: null out", [&] { return DOM_GetNodeType(element, nullptr); }},
      {"tag length: null element", [&] { return DOM_GetTagNameLength(nullptr, &number); }},
      {"tag length: null out", [&] { return DOM_GetTagNameLength(element, nullptr); }},
      {"tag: null element", [&] { return DOM_GetTagName(nullptr, buffer); }},
      {"tag: null buffer", [&] { return DOM_GetTagName(element, nullptr); }},
      {"text length: null node", [&] { return DOM_GetTextLength(nullptr, &number); }},
      {"text length: null out", [&] { return DOM_GetTextLength(element, nullptr); }},
      {"text: null node", [&] { return DOM_GetText(nullptr, buffer); }},
      {"text: null buffer", [&] { return DOM_GetText(element, nullptr); }},
      {"attribute length: null element", [&] { return DOM_GetAttributeLength(nullptr, "a", &number); }},
      {"attribute length: null name", [&] { return DOM_GetAttributeLength(element, nullptr, &number); }},
      {"attribute length: empty name", [&] { return DOM_GetAttributeLength(element, "", &number); }},
      {"attribute length: null out", [&] { return DOM_GetAttributeLength(element, "a", nullptr); }},
      {"attribute: null element", [&] { return DOM_GetAttribute(nullptr, "a", buffer); }},
      {"attribute: null name", [&] { return DOM_GetAttribute(element, nullptr, buffer); }},
      {"attribute: empty name", [&] { return DOM_GetAttribute(element, "", buffer); }},
      {"attribute: null buffer", [&] { return DOM_GetAttribute(element, "a", nullptr); }},
      {"collection length: null collection", [&] { return DOM_GetCollectionLength(nullptr, &count); }},
      {"collection length: null out", [&] { return DOM_GetCollectionLength(collection, nullptr); }},
      {"item: null collection", [&] { return DOM_GetCollectionItem(nullptr, 0, &outNode); }},
      {"item: null out", [&] { return DOM_GetCollectionItem(collection, 0, nullptr); }},
      {"enum: null collection", [&] { return DOM_EnumCollection(nullptr, NeverCalled, nullptr); }},
      {"enum: null procedure", [&] { return DOM_EnumCollection(collection, nullptr, nullptr); }},
  };
  // Sentinels are not reset between calls, so a write by one call also fails every later check;
  // the first failing label names the call that wrote.
  for (const auto& [what, call] : calls) {
    EXPECT_EQ(call(), E_INVALIDARG) << what;
    EXPECT_EQ(outDocument, UntouchedDocument()) << what;
    EXPECT_EQ(outNode, UntouchedNode()) << what;
    EXPECT_EQ(number, -7) << what;
    EXPECT_EQ(count, -7) << what;
    EXPECT_STREQ(buffer, "intact") << what;
    EXPECT_STREQ(info.version, "v") << what;
  }
  DeleteXMLDocumentHandle(nullptr);  // ignored
  EXPECT_EQ(Attribute(element, "a"), "1");  // the document is unharmed
}

}  // namespace
}  // namespace zvxml_test
