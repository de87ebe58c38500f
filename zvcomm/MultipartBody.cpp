// Building the multipart form body of an exchange.
#include "zvcomm/MultipartBody.h"

#include <cstdio>

std::string MakeBoundary(const TickSource& ticks) {
  DWORD read[4];
  // The four counts are read back to back and may well be equal. For example, four reads of
  // 0x12345678 give "12345678" four times after the hyphens.
  for (DWORD& tick : read) tick = ticks();
  char text[64];
  std::snprintf(text, sizeof text, "%.4lx%.4lx%.4lx%.4lx", static_cast<unsigned long>(read[3]),
                static_cast<unsigned long>(read[2]), static_cast<unsigned long>(read[1]),
                static_cast<unsigned long>(read[0]));
  return std::string(27, '-') + text;
}

std::string MultipartBody::ContentTypeHeader() const {
  return "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
}

MultipartBody MakeBody(const std::string& document, const TickSource& ticks, const std::string* filePath) {
  MultipartBody body;
  body.boundary = MakeBoundary(ticks);
  const std::string delimiter = "--" + body.boundary;
  // The document part already ends with a blank line, so in an exchange without a file the closing
  // delimiter can follow it directly.
  body.xmlPart = delimiter + "\r\nContent-Disposition: form-data; name=\"zelvo_xml\"\r\n\r\n" + document + "\r\n\r\n";
  if (filePath) {
    body.fileHeader = delimiter + "\r\nContent-Disposition: form-data; name=\"image_file\"; filename=\"" +
                      *filePath + "\"\r\n\r\n";
    body.closing = "\r\n\r\n" + delimiter + "--\r\n";
  } else {
    body.closing = delimiter + "--\r\n";
  }
  return body;
}
