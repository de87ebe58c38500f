// Asynchronous requests of the host: album, photo status, product and program status queries and
// file downloads. Each runs on its own worker thread and answers with an event carrying its id.
#pragma once

#include "zvcomm/zvcomm.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCommMgr;

class CRequestJob {
 public:
  static constexpr WORD kCancelled = 0x1000;

  CRequestJob(std::shared_ptr<CCommMgr> manager, DWORD session, ULONG_PTR context)
      : manager_(std::move(manager)), session_(session), context_(context) {}
  virtual ~CRequestJob() = default;
  CRequestJob(const CRequestJob&) = delete;
  CRequestJob& operator=(const CRequestJob&) = delete;

  DWORD Id() const { return id_; }
  void SetId(DWORD id) { id_ = id; }
  void Cancel() { flags_ |= kCancelled; }
  bool Cancelled() const { return (flags_ & kCancelled) != 0; }

  // The job's thread: runs the job, then leaves the registry.
  void ThreadMain() noexcept;

 protected:
  // The job's work, which sends its own events.
  virtual void Run() = 0;
  void ThrowIfCancelled() const;  // E_ABORT
  // Calls the host with the job's id and context; a negative answer is raised.
  HRESULT Notify(DWORD event, ULONG_PTR data1, ULONG_PTR data2) const;
  // The same, for a report whose answer and failure do not matter.
  void NotifyIgnoringAnswer(DWORD event, ULONG_PTR data1, ULONG_PTR data2) const noexcept;
  // Runs a query that answers with event; when it fails (or the host refuses its answer), the event
  // goes once more with failedData1 and the failure.
  void Answer(DWORD event, ULONG_PTR failedData1, const std::function<void()>& query);

  const std::shared_ptr<CCommMgr> manager_;
  const DWORD session_;
  const ULONG_PTR context_;
  DWORD id_ = 0;
  std::atomic<WORD> flags_{0};
};

class AlbumQueryJob : public CRequestJob {
 public:
  using CRequestJob::CRequestJob;

 private:
  void Run() override;
};

class PhotoStatusJob : public CRequestJob {
 public:
  PhotoStatusJob(std::shared_ptr<CCommMgr> manager, DWORD session, ULONG_PTR context, const ULONGLONG* ids, WORD count)
      : CRequestJob(std::move(manager), session, context), ids_(ids, ids + count) {}

 private:
  void Run() override;
  const std::vector<ULONGLONG> ids_;
};

class ProductQueryJob : public CRequestJob {
 public:
  using CRequestJob::CRequestJob;

 private:
  void Run() override;
};

// Where a download reports: the host (events 1, 3 and 2), or the program status job.
class DownloadSink {
 public:
  virtual ~DownloadSink() = default;
  // S_FALSE abandons the download; a negative answer fails it.
  virtual HRESULT Begin(DWORD id, const std::string& url, const std::string& path) = 0;
  virtual HRESULT Progress(DWORD id, ULONGLONG received, ULONG_PTR total) = 0;
  // result: S_OK complete, S_FALSE abandoned, else the failure.
  virtual void End(DWORD id, HRESULT result, const std::string& url, const std::string& path) noexcept = 0;
};

class DownloadJob : public CRequestJob {
 public:
  // sink: where the events go; null for the host.
  DownloadJob(std::shared_ptr<CCommMgr> manager, ULONG_PTR context, std::string url, std::string path,
              std::shared_ptr<DownloadSink> sink = nullptr);

 private:
  void Run() override;
  void Fetch();

  const std::string url_;
  const std::string path_;
  std::shared_ptr<DownloadSink> sink_;
};

class ProgramStatusJob : public CRequestJob, public std::enable_shared_from_this<ProgramStatusJob> {
 public:
  ProgramStatusJob(std::shared_ptr<CCommMgr> manager, ULONG_PTR context, std::string source, std::string affiliate)
      : CRequestJob(std::move(manager), 0, context), source_(std::move(source)), affiliate_(std::move(affiliate)) {}

 private:
  void Run() override;
  void Check();

  const std::string source_;
  const std::string affiliate_;
};
