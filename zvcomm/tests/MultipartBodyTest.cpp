// The bytes of exchange bodies, with a fixed tick source.
#include "zvcomm/MultipartBody.h"

#include <gtest/gtest.h>

namespace {

// Each Ticks() call starts its own counter at zero, shared through the pointer by every copy of
// the returned source. Calls yield 0x1, 0x22, 0x333 and 0x4444abcd, then wrap, because the index
// is taken modulo 4.
TickSource Ticks() {
  auto next = std::make_shared<int>(0);
  return [next] {
    static const DWORD values[] = {0x1, 0x22, 0x333, 0x4444abcd};
    return values[(*next)++ % 4];
  };
}

const char* const kDocument = "<?xml version=\"1.0\"?>\r\n<r></r>\r\n";

TEST(MultipartBody, BoundaryWritesTheFourthTickFirst) {
  // The boundary is 27 dashes, then the fourth tick as eight hex digits, then the third, second
  // and first as four hex digits each, so 0x333 appears as 0333.
  EXPECT_EQ(MakeBoundary(Ticks()), "---------------------------" "4444abcd" "0333" "0022" "0001");
}

TEST(MultipartBody, DocumentOnly) {
  const MultipartBody body = MakeBody(kDocument, Ticks(), nullptr);
  const std::string b = "---------------------------4444abcd033300220001";
  EXPECT_EQ(body.ContentTypeHeader(), "Content-Type: multipart/form-data; boundary=" + b + "\r\n");
  EXPECT_EQ(body.Text(), "--" + b + "\r\n" +
                             "Content-Disposition: form-data; name=\"zelvo_xml\"\r\n\r\n" + kDocument + "\r\n\r\n" +
                             "--" + b + "--\r\n");
}

TEST(MultipartBody, UploadAddsTheFilePartWithoutContentType) {
  const std::string path = "C:\\Transfer\\ZVCTemp\\Beach 1.jpg";
  const MultipartBody body = MakeBody(kDocument, Ticks(), &path);
  const std::string b = "---------------------------4444abcd033300220001";
  // With a path, the body comes in three strings rather than one. The file header carries no
  // Content-Type line, and closing begins with two line breaks before the final boundary.
  EXPECT_EQ(body.xmlPart, "--" + b + "\r\nContent-Disposition: form-data; name=\"zelvo_xml\"\r\n\r\n" + kDocument + "\r\n\r\n");
  EXPECT_EQ(body.fileHeader, "--" + b +
                                 "\r\nContent-Disposition: form-data; name=\"image_file\"; "
                                 "filename=\"C:\\Transfer\\ZVCTemp\\Beach 1.jpg\"\r\n\r\n");
  EXPECT_EQ(body.closing, "\r\n\r\n--" + b + "--\r\n");
}

}  // namespace
