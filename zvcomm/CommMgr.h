// The site manager: the module's internet session, the site lock that lets one XMI exchange run at a
// time, the exchange that runs now, the sessions, the request jobs and the service actions.
#pragma once

#include "zvcomm/Connection.h"
#include "zvcomm/HttpRequest.h"
#include "zvcomm/MultipartBody.h"
#include "zvcomm/XmiElement.h"
#include "zvcomm/XmiResponse.h"
#include "zvcomm/zvcomm.h"

#include "kit/win/UniqueHandle.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SiteConfig {
  std::string agent;       // agent text of the internet session
  std::string webHost;     // host[:port] of the login, query and purchase servlets and the status file
  std::string uploadHost;  // host[:port] of the upload servlet
  DWORD maxRequests = 4;   // request jobs at once
  DWORD receiveTimeoutMs = 30000;
  TickSource ticks = [] { return GetTickCount(); };  // boundaries and session handles
  std::shared_ptr<DialLine> line = std::make_shared<DialLine>();
};

enum class Endpoint { Login, Query, Purchase, Upload };

// Texts that records handed to the host point into; they stay where they are while more are added.
class TextStore {
 public:
  const char* Keep(std::string text) { return texts_.emplace_back(std::move(text)).c_str(); }

 private:
  std::deque<std::string> texts_;
};

// The album list of a get_albums reply, in the form of event ZVCE_SITERECVALBUMDATA.
struct AlbumList {
  std::vector<ZVCALBUMINFO> albums;
  TextStore texts;
};

// The product information of a get_inventory reply, in the form of event ZVCE_SITERECVPRODDATA.
struct ProductInfo {
  ZVCPRODUCTINFO info{};
  std::vector<ZVCPRODUCT> products;
  std::vector<ZVCCOUNTRY> countries;
  TextStore texts;
};

// One recipient of a share: its address and the status the service gave it (0 when none).
struct AddressStatus {
  std::string address;
  DWORD status = 0;
};

class CRequestJob;

class CCommMgr {
 public:
  explicit CCommMgr(SiteConfig config);
  ~CCommMgr();
  CCommMgr(const CCommMgr&) = delete;
  CCommMgr& operator=(const CCommMgr&) = delete;

  const SiteConfig& Config() const { return config_; }
  const std::shared_ptr<InternetSession>& Session() const { return session_; }
  CConnection& Connection() { return connection_; }

  // Held by every service action for its whole run: one XMI exchange at a time. Its wait keeps
  // serving sent messages, since the running exchange may be reporting to this very thread.
  class SiteLock {
   public:
    explicit SiteLock(CCommMgr& manager);
    ~SiteLock();
    SiteLock(const SiteLock&) = delete;
    SiteLock& operator=(const SiteLock&) = delete;

   private:
    HANDLE mutex_;
  };

  // Exchanges. Both raise the exchange's failure, S_FALSE or the abort code.
  XmlDocument PostDocument(const std::string& url, const std::string& document);
  XmlDocument PostDocumentWithFile(const std::string& url, const std::string& document, const std::string& filePath,
                                   ProgressSink& sink);
  void SetCurrentRequest(std::shared_ptr<CHttpRequest> request);
  // Tells the exchange that runs now, if any, to end with code (1 cancel, 3 stop). Never waits for
  // the site lock.
  void AbortCurrent(int code);

  std::string EndpointUrl(Endpoint endpoint, bool secure) const;
  std::string WebUrl(const std::string& path) const;  // plain HTTP on the web host

  // Sessions: handles made from the tick count, unique among the open sessions.
  DWORD AddSession(const std::string& sessionId, const std::string& userId, const std::string& sourceId);
  std::string GetSessionId(DWORD session) const;  // empty for an unknown handle
  std::string GetUserId(DWORD session) const;
  std::string GetSourceId(DWORD session) const;
  void CheckSession(DWORD session) const;  // E_INVALIDARG unless the session is open
  void RemoveSession(DWORD session);

  // Request jobs: the registry has its own lock, so that starting a job never waits for an exchange.
  // Registers the job with a new id (written to *requestId) and starts its thread; E_PENDING at the cap.
  void StartJob(const std::shared_ptr<CRequestJob>& job, DWORD* requestId);
  void RemoveRequest(DWORD requestId);
  void CancelAll();
  bool HasRequests() const;

  // Service actions; each holds the site lock for its whole run and raises its failure.
  DWORD AnonymousLogin(const std::string& sourceId);
  DWORD Login(const std::string& sourceId, const std::string& userId, const std::string& password);
  void Logout(DWORD session);
  void CreateAccounts(DWORD session, const std::string& email, const std::string& firstName,
                      const std::string& password, bool notifications);
  void GetAlbums(DWORD session, AlbumList& albums);
  void GetInventory(DWORD session, ProductInfo& products);
  void GetPhotoStatus(DWORD session, const ULONGLONG* photoIds, WORD count, std::vector<DWORD>& known,
                      std::vector<std::pair<ULONGLONG, ULONGLONG>>& photoAlbums);
  void CopyPhotos(DWORD session, ULONGLONG* albumId, const char* albumName, const char* albumDesc, WORD month,
                  WORD day, WORD year, std::map<ULONGLONG, DWORD>& photos);
  void ShareAlbums(DWORD session, const char* subject, const char* message, bool confirm, bool anonymous,
                   std::vector<AddressStatus>& addresses, std::map<ULONGLONG, DWORD>& albums);
  // 0 submitted, 1 cancelled, 2 unknown, 3 partially shipped, 4 shipped.
  DWORD GetOrderStatus(DWORD session, ULONGLONG orderId);

  // The album of a new album's photo; its name null for a photo into an existing album.
  struct NewAlbum {
    const char* name = nullptr;
    const char* description = nullptr;
    WORD month = 0, day = 0, year = 0;
  };
  // Sends one photo file; the photo id and album id are updated from the reply. orderId 0: no order.
  void UploadPhoto(DWORD session, const char* uploadSource, ULONGLONG orderId, ULONGLONG* photoId,
                   ULONGLONG* albumId, const NewAlbum& album, int sequence, const std::string& imagePath,
                   const std::string& caption, ProgressSink& sink);

  // The request root of an endpoint with the action and version attributes.
  static CXmiElement MakeRequest(Endpoint endpoint, const char* action);
  // Posts a request and gives the reply, checked to answer it and with a status that is no failure.
  // With a file, the file is sent as the body's second part and the sink hears of its progress.
  CXmiResponse RunAction(Endpoint endpoint, const char* action, const CXmiElement& request, bool secure,
                         const std::string* filePath = nullptr, ProgressSink* sink = nullptr);

 private:
  struct SessionEntry {
    std::string sessionId, userId, sourceId;
  };

  const SiteConfig config_;
  const std::shared_ptr<InternetSession> session_;
  kit::UniqueKernelHandle siteMutex_;
  CConnection connection_;

  std::mutex currentLock_;  // the second lock: the current-request slot
  std::shared_ptr<CHttpRequest> current_;

  mutable std::mutex sessionsLock_;
  std::map<DWORD, SessionEntry> sessions_;

  mutable std::mutex jobsLock_;
  std::map<DWORD, std::shared_ptr<CRequestJob>> jobs_;
};
