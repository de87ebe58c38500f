// Inside a document: the object model hands out a new interface pointer for every lookup of a node,
// and the handle cache still keeps one handle per node, however often and however it is reached.
#include "zvxml/Document.h"
#include "zvxml/Tree.h"

#include <gtest/gtest.h>
#include <objbase.h>

namespace zvxml {
namespace {

class ComThread : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

using ObjectModel = ComThread;
using NodeCache = ComThread;

TEST_F(ObjectModel, GivesANewInterfacePointerOnEveryLookup) {
  std::unique_ptr<ZvXmlDocument> document;
  ASSERT_EQ(ParseText("<r><a/></r>", document), S_OK);
  ComPtr<IXMLElement> first, second;
  ASSERT_EQ(document->object->get_root(&first), S_OK);
  ASSERT_EQ(document->object->get_root(&second), S_OK);
  ComPtr<IUnknown> firstIdentity, secondIdentity;
  ASSERT_EQ(first.As(&firstIdentity), S_OK);
  ASSERT_EQ(second.As(&secondIdentity), S_OK);
  // Were these equal, the interface pointer alone could key the handle cache.
  EXPECT_NE(firstIdentity.Get(), secondIdentity.Get());
}

TEST_F(NodeCache, RepeatedLookupsOfOneNodeDoNotGrowIt) {
  std::unique_ptr<ZvXmlDocument> document;
  ASSERT_EQ(ParseText("<r><a><b/></a><c/></r>", document), S_OK);
  ZvXmlNode *root = nullptr, *children = nullptr, *a = nullptr, *aChildren = nullptr, *b = nullptr;
  ASSERT_EQ(RootElement(*document, root), S_OK);
  ASSERT_EQ(Children(*root, children), S_OK);
  ASSERT_EQ(CollectionItem(*children, 0, a), S_OK);
  ASSERT_EQ(Children(*a, aChildren), S_OK);
  ASSERT_EQ(CollectionItem(*aChildren, 0, b), S_OK);
  const size_t known = document->nodes.size();
  EXPECT_EQ(known, 5u);

  for (int i = 0; i < 1000; ++i) {
    ZvXmlNode* again = nullptr;
    ASSERT_EQ(RootElement(*document, again), S_OK);
    ASSERT_EQ(again, root);
    ASSERT_EQ(CollectionItem(*children, 0, again), S_OK);
    ASSERT_EQ(again, a);
    ASSERT_EQ(Parent(*b, again), S_OK);
    ASSERT_EQ(again, a);
    ASSERT_EQ(Children(*a, again), S_OK);
    ASSERT_EQ(again, aChildren);
  }
  EXPECT_EQ(document->nodes.size(), known);

  // A node not met before adds exactly one handle.
  ZvXmlNode* c = nullptr;
  ASSERT_EQ(CollectionItem(*children, 1, c), S_OK);
  EXPECT_EQ(document->nodes.size(), known + 1);
}

}  // namespace
}  // namespace zvxml
