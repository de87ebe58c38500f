// A reply of the size the communications module meets: 500 albums, parsed and walked completely.
#include "AlbumListReply.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace zvxml_test {
namespace {

TEST(AlbumList, FiveHundredAlbumsParseAndWalkCompletely) {
  constexpr int kAlbums = 500;
  Document document = Parse(AlbumListReply(kAlbums));
  const DOMHandle rootHandle = Root(document);
  // ASSERT ends the test here, since every later read starts from this handle.
  ASSERT_NE(rootHandle, nullptr);
  EXPECT_EQ(Attribute(rootHandle, "action"), "get_albums");
  EXPECT_EQ(Attribute(rootHandle, "version"), "3.0");

  // ReadTree copies the whole tree once; the checks below read that copy rather than the handles.
  const Node root = ReadTree(rootHandle);
  EXPECT_EQ(root.Leaf("status"), "success");
  const Node* set = root.Find("album_set");
  ASSERT_NE(set, nullptr);
  int index = 0;
  for (const Node& album : set->children) {
    // Only element children are albums; any text nodes album_set holds, such as the line breaks
    // and indents between albums, are skipped without counting.
    if (album.type != DOMNodeElement) continue;
    SCOPED_TRACE("album " + std::to_string(index));
    // Stops before AlbumId is asked about an album the reply never wrote.
    ASSERT_LT(index, kAlbums);
    EXPECT_EQ(album.Leaf("collectionid"), AlbumId(index));
    EXPECT_EQ(album.Leaf("title"), AlbumTitle(index));
    EXPECT_EQ(album.Leaf("description"), AlbumDescription(index));
    EXPECT_EQ(album.Leaf("sample"), index % 50 == 0 ? "true" : "false");
    // A plain & here because the reply wrote &amp;.
    EXPECT_EQ(album.Leaf("thumb_url"), "http://photos.example/thumbs/" + std::to_string(index) + ".jpg?w=96&h=72");
    const Node* date = album.Find("date");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Leaf("year"), std::to_string(2000 + index % 25));
    ++index;
  }
  // Catches a walk that stopped early, which the loop alone would not notice.
  EXPECT_EQ(index, kAlbums);
}

}  // namespace
}  // namespace zvxml_test
