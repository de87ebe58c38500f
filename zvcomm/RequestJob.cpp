// The request jobs' threads: queries, the program status check and downloads.
#include "zvcomm/RequestJob.h"

#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/Credentials.h"
#include "zvcomm/InternetApi.h"
#include "zvcomm/XmiResponse.h"

#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

namespace {

// All bits are set, so the failed album query's data1 cannot be taken for a real count.
constexpr ULONG_PTR kFailedCount = static_cast<ULONG_PTR>(-1);
// This value is sent as the progress total when the reply gave no content length.
constexpr ULONG_PTR kUnknownTotal = static_cast<ULONG_PTR>(-1);

// These overloads pack a pointer or a code into one event data word. The data a pointer refers to
// is owned by the caller's object and is used here only during the Notify call.
ULONG_PTR Data(const void* pointer) { return reinterpret_cast<ULONG_PTR>(pointer); }
ULONG_PTR Data(HRESULT hr) { return HrData(hr); }

// A file that the system named and created empty, deleted when no longer needed.
class TempFile {
 public:
  // With a unique value of 0, the system picks the name and creates the empty file. A failure
  // throws before path_ is set, so the destructor deletes nothing.
  TempFile(const std::wstring& folder, const wchar_t* prefix) {
    wchar_t name[MAX_PATH];
    if (!GetTempFileNameW(folder.c_str(), prefix, 0, name)) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
    path_ = name;
  }
  ~TempFile() {
    // A DeleteFileW failure is ignored. An empty path means Replace has already moved the file
    // away.
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::wstring& Path() const { return path_; }
  // Moves the file over target; it is no longer deleted.
  void Replace(const std::wstring& target) {
    // MOVEFILE_REPLACE_EXISTING overwrites the target. MOVEFILE_WRITE_THROUGH makes the call
    // return only once the move is on disk. If the move fails, path_ is kept and the destructor
    // removes the temporary file.
    if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
    }
    path_.clear();
  }

 private:
  std::wstring path_;
};

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  // The trailing separator is kept: "a\\b.xml" gives "a\\", and a bare name gives ".".
  return slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
}

std::wstring TempFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  // GetTempPathW returns the needed size when the buffer is too small, so a length above MAX_PATH
  // is treated as failure.
  if (length == 0 || length > MAX_PATH) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  return folder;
}

// Downloads for the host: events 1, 3 and 2.
class HostDownloadSink : public DownloadSink {
 public:
  explicit HostDownloadSink(ULONG_PTR context) : context_(context) {}
  // The host's answer is returned as it stands, so S_FALSE from the host abandons the download.
  HRESULT Begin(DWORD id, const std::string& url, const std::string& path) override {
    return CCommApp::Instance().Notify(id, ZVCE_FILEDOWNLOADBEGIN, Data(url.c_str()), Data(path.c_str()), context_);
  }
  HRESULT Progress(DWORD id, ULONGLONG received, ULONG_PTR total) override {
    return CCommApp::Instance().Notify(id, ZVCE_FILEDOWNLOADPROGRESS, static_cast<ULONG_PTR>(received), total,
                                       context_);
  }
  // On success the host gets the url and path. On abandonment or failure it gets 0 and the result
  // code.
  void End(DWORD id, HRESULT result, const std::string& url, const std::string& path) noexcept override {
    try {
      if (result == S_OK) {
        CCommApp::Instance().Notify(id, ZVCE_FILEDOWNLOADEND, Data(url.c_str()), Data(path.c_str()), context_);
      } else {
        CCommApp::Instance().Notify(id, ZVCE_FILEDOWNLOADEND, 0, Data(result), context_);
      }
    } catch (...) {
      // The answer to the end of a download is ignored, failures included.
    }
  }

 private:
  const ULONG_PTR context_;
};

// The program status job's own download sink: no host events; the end wakes the waiting job.
class StatusDownloadSink : public DownloadSink {
 public:
  explicit StatusDownloadSink(std::shared_ptr<const CRequestJob> owner)
      : owner_(std::move(owner)), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!done_) ThrowHr(E_OUTOFMEMORY);
  }
  HRESULT Begin(DWORD, const std::string&, const std::string&) override { return S_OK; }
  // Cancelling the status job abandons its download at the next progress step.
  HRESULT Progress(DWORD, ULONGLONG, ULONG_PTR) override { return owner_->Cancelled() ? S_FALSE : S_OK; }
  void End(DWORD, HRESULT result, const std::string&, const std::string&) noexcept override {
    // The result is stored before the event is set, so Wait reads the final value.
    result_ = result;
    SetEvent(done_.get());
  }
  // Waits for the end of the download and gives its result.
  HRESULT Wait() {
    // This waits with no timeout. It relies on DownloadJob::Run calling End after every run,
    // whatever Fetch did.
    WaitForSingleObject(done_.get(), INFINITE);
    return result_;
  }

 private:
  const std::shared_ptr<const CRequestJob> owner_;
  kit::UniqueKernelHandle done_;
  std::atomic<HRESULT> result_{S_OK};
};

// The status file names its elements with the prefix "kr:"; Wine's object model reports them by
// their local names only.
std::string Qualified(const char* local) { return std::string("kr:") + local; }

const CXmiNode& StatusChild(const CXmiNode& node, const char* local) {
  const std::string name = Qualified(local);
  // The prefixed name is tried first, and the bare local name is the fallback.
  return node.CountChildren(name.c_str()) ? node.GetChild(name.c_str()) : node.GetChild(local);
}

const std::string& StatusLeaf(const CXmiNode& node, const char* local) {
  const std::string name = Qualified(local);
  return node.HasLeaf(name.c_str()) ? node.GetLeaf(name.c_str()) : node.GetLeaf(local);
}

}  // namespace

void CRequestJob::ThreadMain() noexcept {
  // RemoveRequest is called after Guarded has returned, so the job leaves the manager's registry
  // once Run is over.
  Guarded([this] {
    Run();
    return S_OK;
  });
  manager_->RemoveRequest(id_);
}

void CRequestJob::ThrowIfCancelled() const {
  if (Cancelled()) ThrowHr(E_ABORT);
}

HRESULT CRequestJob::Notify(DWORD event, ULONG_PTR data1, ULONG_PTR data2) const {
  const HRESULT answer = CCommApp::Instance().Notify(id_, event, data1, data2, context_);
  // Only S_FALSE is raised, which ends the rest of the job. Every other answer is returned to the
  // caller.
  if (answer == S_FALSE) ThrowHr(S_FALSE);
  return answer;
}

void CRequestJob::NotifyIgnoringAnswer(DWORD event, ULONG_PTR data1, ULONG_PTR data2) const noexcept {
  try {
    CCommApp::Instance().Notify(id_, event, data1, data2, context_);
  } catch (...) {
    // A failure report's answer does not matter.
  }
}

// A cancelled job gets E_ABORT before the query starts. Only a result that FAILED counts, so
// S_FALSE leads to no second event.
void CRequestJob::Answer(DWORD event, ULONG_PTR failedData1, const std::function<void()>& query) {
  const HRESULT result = Guarded([&] {
    ThrowIfCancelled();
    query();
    return S_OK;
  });
  if (FAILED(result)) NotifyIgnoringAnswer(event, failedData1, Data(result));
}

void AlbumQueryJob::Run() {
  Answer(ZVCE_SITERECVALBUMDATA, kFailedCount, [this] {
    AlbumList list;
    list.albums.reserve(1);  // an empty list is still an array
    manager_->GetAlbums(session_, list);
    ThrowIfCancelled();
    // list owns both the array and its texts, so the pointers stay valid for the whole Notify
    // call.
    Notify(ZVCE_SITERECVALBUMDATA, list.albums.size(), Data(list.albums.data()));
  });
}

void PhotoStatusJob::Run() {
  Answer(ZVCE_SITERECVIMGSTATUS, 0, [this] {
    std::vector<DWORD> known;
    std::vector<std::pair<ULONGLONG, ULONGLONG>> photoAlbums;
    manager_->GetPhotoStatus(session_, ids_.data(), static_cast<WORD>(ids_.size()), known, photoAlbums);
    ThrowIfCancelled();
    // known holds one flag for each asked id, in the order the ids were asked.
    Notify(ZVCE_SITERECVIMGSTATUS, Data(known.data()), 0);
  });
}

void ProductQueryJob::Run() {
  Answer(ZVCE_SITERECVPRODDATA, 0, [this] {
    ProductInfo products;
    manager_->GetInventory(session_, products);
    ThrowIfCancelled();
    // products.info points into products' own vectors, which live until the lambda returns.
    Notify(ZVCE_SITERECVPRODDATA, Data(&products.info), 0);
  });
}

void ProgramStatusJob::Run() {
  Answer(ZVCE_SITERECVPROGSTATUSDATA, 0, [this] { Check(); });
}

void ProgramStatusJob::Check() {
  // The temporary file is never replaced, so it is deleted when Check ends. The download job
  // writes its own file beside it and moves that file over this one, so only a complete body is
  // ever parsed.
  const TempFile file(TempFolder(), L"~ZV");
  const std::string url = manager_->WebUrl("/downloads/affiliate/aff_" + affiliate_ + "/source_" + source_ +
                                           "/product_info.xml");
  ThrowIfCancelled();
  // shared_from_this requires that this job is already owned by a shared_ptr.
  const auto sink = std::make_shared<StatusDownloadSink>(shared_from_this());
  DWORD downloadId = 0;
  manager_->StartJob(std::make_shared<DownloadJob>(manager_, context_, url, kit::Narrow(file.Path()), sink),
                     &downloadId);
  // This thread blocks here while the download runs as a separate job.
  CheckHr(sink->Wait());
  ThrowIfCancelled();

  XMLDocumentHandle handle = nullptr;
  CheckHr(ParseXMLDocumentFile(kit::Narrow(file.Path()).c_str(), &handle));
  CXmiResponse reply{XmlDocument(handle)};
  reply.Parse();
  const CXmiNode& info = StatusChild(reply.Root(), "product_info");
  const std::string& status = StatusLeaf(info, "program_status");
  const std::string& message = StatusLeaf(info, "update_message");
  const std::string& updateUrl = StatusLeaf(info, "update_url");
  ThrowIfCancelled();
  ZVCPROGRAMSTATUS record{};
  record.cbSize = sizeof record;
  // Any other word maps to ZVCPS_CURRENT.
  record.dwStatus = status == "update_available" ? ZVCPS_UPDATEAVAIL
                    : status == "must_update"    ? ZVCPS_FORCEUPDATE
                                                 : ZVCPS_CURRENT;
  // The texts belong to reply, which outlives the Notify call below.
  record.lpszUpdateURL = updateUrl.c_str();
  record.lpszMessage = message.c_str();
  Notify(ZVCE_SITERECVPROGSTATUSDATA, Data(&record), 0);
}

DownloadJob::DownloadJob(std::shared_ptr<CCommMgr> manager, ULONG_PTR context, std::string url, std::string path,
                         std::shared_ptr<DownloadSink> sink)
    : CRequestJob(std::move(manager), 0, context),
      url_(std::move(url)),
      path_(std::move(path)),
      sink_(sink ? std::move(sink) : std::make_shared<HostDownloadSink>(context)) {}

void DownloadJob::Run() {
  const HRESULT result = Guarded([this] {
    Fetch();
    return S_OK;
  });
  // End gets the result of every run, failures and abandonment included.
  sink_->End(id_, result, url_, path_);
}

// The body goes into a temporary file beside the target, which replaces the target only once the
// whole body has arrived: an abandoned or failed download leaves an existing file as it was.
void DownloadJob::Fetch() {
  const std::wstring target = kit::Widen(path_);
  // The temporary file goes in the target's own folder, so the final move is a rename within that
  // folder.
  TempFile temp(FolderOf(target), L"~ZV");
  {
    // CREATE_ALWAYS truncates the empty file that TempFile created. The share mode of 0 keeps the
    // file exclusive while it is being written.
    kit::UniqueFile file(CreateFileW(temp.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
    // Begin is sent only after the file is open, so a failure to open it never reaches the sink.
    if (sink_->Begin(id_, url_, path_) == S_FALSE) ThrowHr(S_FALSE);
    ThrowIfCancelled();

    const std::optional<CrackedUrl> url = CrackUrl(url_);
    if (!url) ThrowHr(E_INVALIDARG);
    const InternetSession& session = *manager_->Session();
    const UniqueInternet connection = OpenConnection(session, *url);
    const UniqueInternet request =
        OpenRequest(session, connection.get(), L"GET", *url, reinterpret_cast<DWORD_PTR>(this));
    CredentialPrompt credentials;
    DWORD status;
    // The request is resent while the server asks for credentials with 401 or 407. Each pass lets
    // CredentialPrompt act on the request first.
    for (;;) {
      ThrowIfCancelled();
      if (!HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) ThrowLastInternetError();
      status = QueryStatus(request.get());
      ThrowIfCancelled();
      if (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ) break;
      credentials.Ask(status, request.get());
    }
    // Any final status other than 200 fails the download.
    if (status != HTTP_STATUS_OK) ThrowHr(ZVC_E_UNKNOWN);
    const std::optional<ULONGLONG> length = QueryContentLength(request.get());
    const ULONG_PTR total = length ? static_cast<ULONG_PTR>(*length) : kUnknownTotal;
    ThrowIfCancelled();
    ULONGLONG received = 0;
    ReadBody(request.get(), [&](const char* data, DWORD size) {
      DWORD written = 0;
      // A short write is treated as a failure, just like a failed write.
      if (!WriteFile(file.get(), data, size, &written, nullptr) || written != size) {
        ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
      }
      received += size;
      if (sink_->Progress(id_, received, total) == S_FALSE) ThrowHr(S_FALSE);
      ThrowIfCancelled();
    });
    // The closing brace below closes the handle before Replace. The handle was opened with no
    // sharing, so it must be closed before the file can be moved.
    if (!FlushFileBuffers(file.get())) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  }
  temp.Replace(target);
}
