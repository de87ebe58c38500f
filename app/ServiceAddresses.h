// The online service's default addresses: the web host (also the site name the upload progress shows) and
// the upload server. Settings may replace them.
#pragma once

namespace kestrune {

inline constexpr char kServiceWebHost[] = "www.zelvo.example";
inline constexpr char kDefaultWebSite[] = "http://www.zelvo.example";
inline constexpr char kDefaultUploadURL[] = "http://upload.zelvo.example/cgi-bin/file_upload.py";

}  // namespace kestrune
