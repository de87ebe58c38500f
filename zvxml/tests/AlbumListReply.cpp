// The reply is laid out as the service lays out its documents: CR LF line ends, four-space indents,
// CDATA for texts with markup characters, titles with characters beyond ASCII.
#include "AlbumListReply.h"

namespace zvxml_test {

// Adds the index to a fixed 20-digit base, so index 7 gives "18446744073709000007"; the test
// compares this text and never a number.
std::string AlbumId(int index) { return std::to_string(18446744073709000000ull + static_cast<unsigned>(index)); }

// Characters beyond ASCII with the index appended, so each title is distinct and must come back
// whole after the UTF-8 round trip.
std::string AlbumTitle(int index) { return "Été à Ærøskøbing № " + std::to_string(index); }

std::string AlbumDescription(int index) {
  // Holds <, >, " and &, which is why the reply wraps it in CDATA; a reader must give these
  // characters back unescaped.
  return "Photos <" + std::to_string(index) + "> of \"sea\" & sand";
}

std::string AlbumListReply(int albums) {
  std::string text =
      "<?xml version=\"1.0\"?>\r\n"
      "<partner_query_response action=\"get_albums\" version=\"3.0\">\r\n"
      "    <status>success</status>\r\n"
      "    <album_set>\r\n";
  for (int i = 0; i < albums; ++i) {
    text += "        <album>\r\n";
    text += "            <collectionid>" + AlbumId(i) + "</collectionid>\r\n";
    text += "            <title>" + AlbumTitle(i) + "</title>\r\n";
    text += "            <description><![CDATA[" + AlbumDescription(i) + "]]></description>\r\n";
    // Every 50th album says true, at indices 0, 50, 100 and so on: 10 of 500.
    text += "            <sample>" + std::string(i % 50 == 0 ? "true" : "false") + "</sample>\r\n";
    // The & of the query is written as &amp;, so a reader must resolve it; the test expects a
    // plain &.
    text += "            <thumb_url>http://photos.example/thumbs/" + std::to_string(i) + ".jpg?w=96&amp;h=72</thumb_url>\r\n";
    text += "            <thumb_width>96</thumb_width>\r\n";
    text += "            <thumb_height>72</thumb_height>\r\n";
    text += "            <date>\r\n";
    // Day cycles 1 to 28, month 1 to 12 and year through 25 values from 2000; index 30 gives day
    // 3, month 7 and year 2000 plus 5.
    text += "                <day>" + std::to_string(1 + i % 28) + "</day>\r\n";
    text += "                <month>" + std::to_string(1 + i % 12) + "</month>\r\n";
    text += "                <year>" + std::to_string(2000 + i % 25) + "</year>\r\n";
    text += "            </date>\r\n";
    text += "        </album>\r\n";
  }
  text +=
      "    </album_set>\r\n"
      "</partner_query_response>\r\n";
  return text;
}

}  // namespace zvxml_test
