// The HTTP exchange against the local test service: failures and their codes, credentials, cancel,
// compressed and broken replies, and uploads with their bytes and progress.
#include "SiteFixture.h"

#include "zvcomm/MultipartBody.h"

#include "kit/text/Utf.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Exchange = SiteTest;

// Signs in and asks for the albums: one exchange the test can bend with a fault on get_albums.
HRESULT AskAlbums(CCommMgr& site, DWORD session) {
  // Raised gives the HRESULT the block raised, or S_OK when it raised nothing.
  return SiteTest::Raised([&] {
    AlbumList list;
    site.GetAlbums(session, list);
  });
}

TEST_F(Exchange, TransportFailuresHaveTheirCodes) {
  const struct {
    const char* name;
    std::string host;
    // Port 1 on the loopback address refuses connections. A host under the reserved .invalid
    // domain never resolves.
    HRESULT hr;
  } cases[] = {
      {"refused connection", "127.0.0.1:1", ZVC_E_CANNOTCONNECT},
      {"unresolvable host", std::string(64, 'x') + ".invalid", ZVC_E_NAMENOTRESOLVED},
  };
  for (const auto& c : cases) {
    const auto site = MakeSite([&](SiteConfig& config) { config.webHost = c.host; });
    EXPECT_EQ(Raised([&] { site->Login("KESTRUNE", "ann@example.com", "pw"); }), c.hr) << c.name;
  }
}

TEST_F(Exchange, ServerFailuresAndBrokenReplies) {
  const DWORD session = site_->Login("KESTRUNE", service_.NewAccount(), "secret");
  const struct {
    const char* kind;
    const char* arg;
    HRESULT hr;  // S_FALSE: any failure
  } cases[] = {
      {"status500", "", ZVC_E_UNKNOWN},
      {"status", "frobnicated", ZVC_E_BADREPLY},
      {"status", "Success", ZVC_E_BADREPLY},
      {"status", "sessionid_timed_out", HRESULT(0x80040312)},
      {"status", "cancelled", S_OK},  // not a failure: the action goes on
      {"malformed", "", S_FALSE},
      {"truncate", "", S_FALSE},
      {"close", "", ZVC_E_UNKNOWN},  // no status line at all
      {"gzip", "", S_OK},            // a compressed reply is still read
      {"nul", "", S_OK},             // the reply ends at its first zero byte
  };
  for (const auto& c : cases) {
    // A fault with count 1 bends only the next get_albums of this agent, so each case hits exactly
    // its own call. In the table, S_FALSE means any failing code is accepted.
    service_.AddFault(agent_, "get_albums", c.kind, 1, c.arg);
    const HRESULT hr = AskAlbums(*site_, session);
    if (c.hr == S_FALSE) {
      EXPECT_TRUE(FAILED(hr)) << c.kind << " gave " << std::hex << hr;
    } else {
      EXPECT_EQ(hr, c.hr) << c.kind << " " << c.arg;
    }
  }
}

TEST_F(Exchange, AReplyThatStopsComingTimesOut) {
  const auto site = MakeSite([](SiteConfig& config) { config.receiveTimeoutMs = 1500; });
  const DWORD session = site->Login("KESTRUNE", service_.NewAccount(), "secret");
  service_.AddFault(agent_, "get_albums", "stall", 1, "10");
  // The stalled reply outlasts the 1.5 s receive timeout, which must surface as ZVC_E_TIMEOUT.
  EXPECT_EQ(AskAlbums(*site, session), ZVC_E_TIMEOUT);
}

TEST_F(Exchange, CancelWhileTheReplyIsAwaitedEndsTheExchange) {
  const auto site = MakeSite([](SiteConfig& config) { config.receiveTimeoutMs = 3000; });
  const DWORD session = site->Login("KESTRUNE", service_.NewAccount(), "secret");
  service_.AddFault(agent_, "get_albums", "delay", 1, "20");
  const auto start = std::chrono::steady_clock::now();
  HRESULT hr = S_OK;
  std::thread action([&] { hr = AskAlbums(*site, session); });
  Sleep(1000);
  site->AbortCurrent(1);
  action.join();
  // The exchange ends with the code given to AbortCurrent, and well within 15 seconds of the
  // start.
  EXPECT_EQ(hr, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  site->AbortCurrent(3);  // with no exchange running this does nothing
  // The earlier abort leaves the site usable for the next exchange.
  EXPECT_EQ(AskAlbums(*site, session), S_OK);
}

TEST_F(Exchange, CredentialsAreAskedUntilTheServerAccepts) {
  const DWORD session = site_->Login("KESTRUNE", service_.NewAccount(), "secret");
  const std::string user = UniqueName("ann");  // WinINet keeps accepted credentials for the process
  // The first query (data2 0) gets the user and a wrong password. Later queries carry the refusal
  // code in data2 and get only the password, so the first user name stays.
  host_.answer = [&](const Event& e, ULONG_PTR data1, ULONG_PTR data2) {
    if (e.event != ZVCE_QUERYUSERCREDENTIALS) return S_OK;
    auto* credentials = reinterpret_cast<ZVCCREDENTIALS*>(data1);
    if (data2 == 0) {
      std::strcpy(credentials->lpszUserName, user.c_str());
      std::strcpy(credentials->lpszPassword, "wrong");
    } else {
      std::strcpy(credentials->lpszPassword, "right");
    }
    return S_OK;
  };
  // auth401 challenges with serverType 1 and auth407 with 0; 407 is the HTTP proxy challenge.
  const std::pair<const char*, ULONGLONG> cases[] = {{"auth401", 1}, {"auth407", 0}};
  for (const auto& [kind, serverType] : cases) {
    service_.AddFault(agent_, "get_albums", kind, 1, user + ":right");
    EXPECT_EQ(AskAlbums(*site_, session), S_OK) << kind;
    // Each pass takes its next two queries: the first with empty fields and no error, the second
    // after the refusal.
    const Event first = host_.WaitFor(ZVCE_QUERYUSERCREDENTIALS, 0, 0);
    const Event second = host_.WaitFor(ZVCE_QUERYUSERCREDENTIALS, 0, 0);
    EXPECT_EQ(first.numbers, std::vector<ULONGLONG>{serverType}) << kind;
    EXPECT_EQ(first.data2, 0u) << kind;
    EXPECT_EQ(first.texts, (std::vector<std::string>{"", ""})) << kind;
    EXPECT_EQ(second.data2, HrData(ZVC_E_CREDENTIALSREFUSED)) << kind;
    EXPECT_EQ(second.texts, (std::vector<std::string>{user, "wrong"})) << kind;  // the first answer is kept
    // The count covers the passes so far, at two queries per pass, so the auth407 pass expects 4.
    EXPECT_EQ(host_.Count(ZVCE_QUERYUSERCREDENTIALS), serverType ? 2u : 4u) << kind;
  }
}

TEST_F(Exchange, HostThatGivesNoCredentialsEndsTheExchange) {
  const DWORD session = site_->Login("KESTRUNE", service_.NewAccount(), "secret");
  // A host answering S_FALSE ends the exchange with S_FALSE. S_OK without filling anything counts
  // as a refusal, and a failing code is passed through unchanged.
  const std::pair<HRESULT, HRESULT> cases[] = {
      {S_FALSE, S_FALSE}, {S_OK, ZVC_E_CREDENTIALSREFUSED}, {E_ACCESSDENIED, E_ACCESSDENIED}};
  for (const auto& [answer, result] : cases) {
    host_.answer = [answer = answer](const Event& e, ULONG_PTR, ULONG_PTR) {
      return e.event == ZVCE_QUERYUSERCREDENTIALS ? answer : S_OK;
    };
    service_.AddFault(agent_, "get_albums", "auth401", 1, UniqueName("bob") + ":right");
    EXPECT_EQ(AskAlbums(*site_, session), result) << answer;
    // The reset clears the agent's faults, so a leftover challenge cannot reach the next case.
    service_.Control("reset", {{"agent", agent_}});
  }
}

// Uploads: a photo file posted with the upload document.

class RecordingSink : public ProgressSink {
 public:
  std::function<bool(ULONGLONG length, ULONGLONG sent)> onProgress;
  std::vector<ULONGLONG> sent;
  // Each call records the byte count sent so far and checks that the length is the whole file's.
  // onProgress, when set, decides whether sending goes on.
  bool Progress(ULONGLONG length, ULONGLONG bytes) override {
    sent.push_back(bytes);
    EXPECT_EQ(length, fileLength);
    return onProgress ? onProgress(length, bytes) : true;
  }
  // MakePhoto sets fileLength to the size of the file it writes.
  ULONGLONG fileLength = 0;
};

class Upload : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    email_ = service_.NewAccount();
  }

  // A JPEG-looking file of size bytes.
  std::string MakePhoto(size_t size) {
    photo_.assign(size, '\0');
    // Bytes follow (i * 13 + 5) mod 256, so the body can be compared byte for byte. FF D8 at the
    // start make the file begin like a JPEG.
    for (size_t i = 0; i < size; ++i) photo_[i] = static_cast<char>((i * 13 + 5) % 256);
    photo_[0] = '\xff';
    photo_[1] = '\xd8';
    const std::string path = NewTempFolder() + "\\beach 1.jpg";
    HANDLE file = CreateFileW(kit::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, photo_.data(), static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    sink_.fileLength = size;
    return path;
  }

  // The document is built the same way each time for a session, so the test can rebuild exactly
  // what was sent.
  std::string Document(CCommMgr& site, DWORD session) {
    CXmiElement request = CCommMgr::MakeRequest(Endpoint::Upload, "upload_photo");
    request.AddText("sessionid", site.GetSessionId(session));
    request.AddText("auto_submit", "false");
    request.AddText("upload_source", "KESTRUNE_WIN_3_0");
    request.AddText("caption", "beach 1");
    request.AddText("collectionid", "0");
    request.AddText("collection_name", "Trip");
    request.AddText("collection_description", "Summer");
    return request.ToDocument();
  }

  // Posts the upload; the photo id of the reply, or the code raised.
  HRESULT Post(CCommMgr& site, DWORD session, const std::string& path, ULONGLONG* photo = nullptr) {
    return Raised([&] {
      CXmiResponse reply(site.PostDocumentWithFile(site.EndpointUrl(Endpoint::Upload, false), Document(site, session),
                                                   path, sink_));
      reply.Parse();
      reply.CheckRoot("partner_upload", "upload_photo");
      CheckHr(CXmiResponse::GetStatus(reply.Root()));
      if (photo) *photo = ReadId(reply.Root().GetLeaf("photoid"));
    });
  }

  std::string email_;
  std::string photo_;
  RecordingSink sink_;
};

TEST_F(Upload, BodyIsTheDocumentThenTheFileAndProgressFollowsEachPiece) {
  // A fixed tick count makes the multipart body reproducible, so MakeBody with the same ticks
  // builds the expected bytes.
  const TickSource ticks = [] { return DWORD{0x1234}; };
  const auto site = MakeSite([&](SiteConfig& config) { config.ticks = ticks; });
  const DWORD session = site->Login("KESTRUNE", email_, "secret");
  const std::string path = MakePhoto(10000);
  ULONGLONG photo = 0;
  ASSERT_EQ(Post(*site, session, path, &photo), S_OK);
  EXPECT_GT(photo, 0u);
  // Progress comes once per 4096-byte piece and once at the end, so 10000 bytes give 4096, 8192
  // and 10000.
  EXPECT_EQ(sink_.sent, (std::vector<ULONGLONG>{4096, 8192, 10000}));

  const auto log = service_.Log(agent_);
  // The log holds two requests: the login and the upload.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].action, "upload_photo");
  EXPECT_EQ(log[1].fileLength, 10000);
  const MultipartBody expected = MakeBody(Document(*site, session), ticks, &path);
  EXPECT_EQ(service_.Body(agent_, 1), expected.xmlPart + expected.fileHeader + photo_ + expected.closing);
  const std::string header = expected.ContentTypeHeader();
  // The Content-Type header is searched for without its last two characters.
  EXPECT_NE(service_.Headers(agent_, 1).find(header.substr(0, header.size() - 2)), std::string::npos);
}

TEST_F(Upload, ChallengeAfterTheFileSendsItAgainWithoutProgress) {
  const DWORD session = site_->Login("KESTRUNE", email_, "secret");
  const std::string user = UniqueName("ann");
  host_.answer = [&](const Event& e, ULONG_PTR data1, ULONG_PTR) {
    if (e.event == ZVCE_QUERYUSERCREDENTIALS) {
      auto* credentials = reinterpret_cast<ZVCCREDENTIALS*>(data1);
      std::strcpy(credentials->lpszUserName, user.c_str());
      std::strcpy(credentials->lpszPassword, "right");
    }
    return S_OK;
  };
  // The challenge comes after the whole file has gone out. The file is then sent again with the
  // credentials.
  service_.AddFault(agent_, "upload_photo", "auth401", 1, user + ":right");
  ASSERT_EQ(Post(*site_, session, MakePhoto(9000)), S_OK);
  EXPECT_EQ(sink_.sent, (std::vector<ULONGLONG>{4096, 8192, 9000}));  // the first pass only
  const auto log = service_.Log(agent_);
  ASSERT_GE(log.size(), 3u);
  // Every logged request after the login carried all 9000 bytes.
  for (size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i].fileLength, 9000) << i;  // whole file every time
}

TEST_F(Upload, CancelEndsTheExchangeAtTheNextPiece) {
  const DWORD session = site_->Login("KESTRUNE", email_, "secret");
  const std::string path = MakePhoto(40000);
  // Aborting with 1 in the first progress call ends the exchange with 1, before a second piece.
  sink_.onProgress = [&](ULONGLONG, ULONGLONG) {
    site_->AbortCurrent(1);
    return true;
  };
  EXPECT_EQ(Post(*site_, session, path), 1);
  EXPECT_EQ(sink_.sent.size(), 1u);

  sink_.sent.clear();
  sink_.onProgress = [](ULONGLONG, ULONGLONG sent) { return sent < 8192; };  // the host stops it
  // The sink answers false at 8192 bytes, which ends the exchange with S_FALSE after two pieces.
  EXPECT_EQ(Post(*site_, session, path), S_FALSE);
  EXPECT_EQ(sink_.sent.size(), 2u);
  // Neither stopped upload appears in the agent's log as upload_photo.
  for (const auto& received : service_.Log(agent_)) EXPECT_NE(received.action, "upload_photo");
}

TEST_F(Upload, ConnectionDroppedDuringTheUploadIsAConnectionFailure) {
  const DWORD session = site_->Login("KESTRUNE", email_, "secret");
  // The drop fault on the upload path breaks the 2 MB upload, which must surface as
  // ZVC_E_CANNOTCONNECT. The fault applies once, so the next upload succeeds.
  service_.AddFault(agent_, "/servlet/PartnerUploadXMI", "drop", 1, "3000");
  EXPECT_EQ(Post(*site_, session, MakePhoto(2'000'000)), ZVC_E_CANNOTCONNECT);
  ASSERT_EQ(Post(*site_, session, MakePhoto(5000)), S_OK);  // the next one goes through
}

TEST_F(Upload, MissingFileIsTheFileError) {
  const DWORD session = site_->Login("KESTRUNE", email_, "secret");
  // A missing file gives the Win32 file-not-found HRESULT.
  EXPECT_EQ(Post(*site_, session, NewTempFolder() + "\\missing.jpg"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

}  // namespace
