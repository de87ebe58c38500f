// One exchange with the service: the request document posted as a multipart form (an upload adds the
// photo file), run on a thread of its own while the caller polls it, so that a cancel or stop can end
// it from outside.
#pragma once

#include "zvcomm/InternetApi.h"
#include "zvcomm/MultipartBody.h"
#include "zvcomm/XmiResponse.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CCommMgr;

// Told of an upload's progress after every piece of the file that was sent.
class ProgressSink {
 public:
  // False asks to stop the upload; the sink may also raise a result code to end the exchange.
  virtual bool Progress(ULONGLONG fileLength, ULONGLONG sent) = 0;

 protected:
  ~ProgressSink() = default;
};

class CHttpRequest : public std::enable_shared_from_this<CHttpRequest> {
 public:
  // An exchange without a file; with filePath and sink, an upload of that file.
  CHttpRequest(std::shared_ptr<InternetSession> session, std::string url, std::string document,
               const TickSource& ticks, const std::string* filePath = nullptr, ProgressSink* sink = nullptr);

  // Runs the exchange (the caller's thread polls every 250 ms, dispatching sent messages) and
  // returns the parsed reply. Raises the exchange's failure, S_FALSE when the host or the sink gave
  // up, or the abort code (1 cancel, 3 stop).
  XmlDocument Run(CCommMgr& manager);

  // Asks the exchange to end with code (1 cancel, 3 stop); any thread.
  void SetAbort(int code);

 private:
  void Exchange() noexcept;  // the exchange thread
  void ExchangeBody();
  void SendWithFile(HANDLE file, ULONGLONG fileLength);  // streamed, with progress
  std::string WholeBody(HANDLE file);
  // Reads the file from its start in 4096-byte pieces, ending early when the exchange is aborted.
  void ReadFilePieces(HANDLE file, const std::function<void(const char*, DWORD)>& piece);
  void Write(const char* data, DWORD size);
  bool ReportProgress(ULONGLONG fileLength, ULONGLONG sent);

  // The platform request under lock_: raises the abort code once it was closed from outside.
  HINTERNET Request();
  void ThrowIfAborted();

  const std::shared_ptr<InternetSession> session_;
  const std::string url_;
  const MultipartBody body_;
  const bool withFile_;
  const std::string filePath_;

  std::mutex lock_;  // guards the fields below
  int abort_ = 0;
  bool done_ = false;
  UniqueInternet request_;
  bool requestClosed_ = false;
  HRESULT result_ = S_OK;

  std::mutex sinkLock_;  // held while the sink runs, so that Run can take it away safely
  ProgressSink* sink_;

  std::string reply_;  // written by the exchange thread, read after it ended
};
