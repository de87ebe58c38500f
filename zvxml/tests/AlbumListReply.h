// A get_albums reply as the service sends it, with as many albums as asked, and what a reader
// must find in each album.
#pragma once

#include <string>

namespace zvxml_test {

std::string AlbumListReply(int albums);

// The texts album `index` (from 0) carries in the reply.
std::string AlbumId(int index);
std::string AlbumTitle(int index);
std::string AlbumDescription(int index);

}  // namespace zvxml_test
