// The bytes of an exchange's body: the request document as the form field "zelvo_xml" and, for an
// upload, the photo file as the field "image_file", with a boundary made from the tick count.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

using TickSource = std::function<DWORD()>;

// 27 hyphens and four tick counts in lower-case hexadecimal (at least four digits each), the last
// one read written first.
std::string MakeBoundary(const TickSource& ticks);

struct MultipartBody {
  std::string boundary;
  std::string xmlPart;     // delimiter, field header and the document, up to the next delimiter
  std::string fileHeader;  // the file field's delimiter and header (uploads only)
  std::string closing;     // what follows the last part's content, closing delimiter included

  // The header line that announces the body, CR LF included.
  std::string ContentTypeHeader() const;
  // The whole body of an exchange without a file.
  std::string Text() const { return xmlPart + closing; }
};

// The body parts for a document, and for an upload of the file at filePath when it is given.
MultipartBody MakeBody(const std::string& document, const TickSource& ticks, const std::string* filePath);
