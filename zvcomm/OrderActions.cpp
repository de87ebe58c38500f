// The service actions of uploads and orders.
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"

void CCommMgr::UploadPhoto(DWORD session, const char* uploadSource, ULONGLONG orderId, ULONGLONG* photoId,
                           ULONGLONG* albumId, const NewAlbum& album, int sequence, const std::string& imagePath,
                           const std::string& caption, ProgressSink& sink) {
  // The site lock is held for the whole action, request building and exchange included.
  SiteLock lock(*this);
  CXmiElement request = MakeRequest(Endpoint::Upload, "upload_photo");
  request.AddText("sessionid", GetSessionId(session));
  request.AddText("auto_submit", "false");
  request.AddText("upload_source", uploadSource);
  // A nonzero orderId makes *photoId an input. With orderId 0, neither the order nor the photo id
  // is sent.
  if (orderId != 0) {
    request.AddId("orderid", orderId);
    request.AddId("photoid", *photoId);
  }
  request.AddText("caption", caption);
  // A name asks for a new album (collectionid "0"); otherwise *albumId is an input naming an
  // existing one. A month of 0 leaves the date out.
  if (album.name) {
    request.AddText("collectionid", "0");
    request.AddText("collection_name", album.name);
    request.AddText("collection_description", album.description);
    if (album.month != 0) {
      CXmiElement& date = request.AddElement("collection_date");
      date.AddNumber("month", album.month);
      date.AddNumber("day", album.day);
      date.AddNumber("year", album.year);
    }
  } else {
    request.AddId("collectionid", *albumId);
  }
  // A negative sequence leaves the element out.
  if (sequence >= 0) request.AddNumber("sequence", sequence);
  // Passing the path and the sink makes this an upload. The reply then overwrites both *photoId
  // and *albumId.
  const CXmiResponse reply = RunAction(Endpoint::Upload, "upload_photo", request, false, &imagePath, &sink);
  *photoId = ReadId(reply.Root().GetLeaf("photoid"));
  *albumId = ReadId(reply.Root().GetLeaf("collectionid"));
}
