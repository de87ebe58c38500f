// Queries, sign-in exports and downloads through the DLL, answered by events carrying the request id.
#include "DllFixture.h"

#include "zvcomm/CommApp.h"

#include "kit/text/Utf.h"

#include <algorithm>

namespace {

using Queries = DllTest;

// The answer arrives as an event tagged with the id that SiteQueryAlbums wrote, with data1 holding
// the count 2, on a thread other than the test's.
TEST_F(Queries, AlbumsArriveWithTheRequestIdAndContext) {
  std::string email;
  const DWORD session = SignIn(&email);
  service_.NewAlbum(email, "Beach");
  service_.NewAlbum(email, "Hills");
  DWORD id = 0;
  ASSERT_EQ(SiteQueryAlbums(session, &id, host_.Context()), S_OK);
  const Event e = host_.WaitFor(ZVCE_SITERECVALBUMDATA, id);
  EXPECT_EQ(e.data1, 2u);
  ASSERT_EQ(e.albums.size(), 2u);
  EXPECT_EQ(e.albums[0].title, "Beach");
  EXPECT_EQ(e.albums[1].title, "Hills");
  EXPECT_NE(e.thread, GetCurrentThreadId());
}

TEST_F(Queries, FailuresAndRefusedAnswersAreReportedAsFailures) {
  const DWORD session = SignIn();
  // The injected refusal of get_albums comes back as data1 of -1, with the expected HRESULT
  // carried in data2.
  service_.AddFault(agent_, "get_albums", "refuse", 1, "sessionid_timed_out");
  DWORD id = 0;
  ASSERT_EQ(SiteQueryAlbums(session, &id, host_.Context()), S_OK);
  Event e = host_.WaitFor(ZVCE_SITERECVALBUMDATA, id);
  EXPECT_EQ(static_cast<LONG_PTR>(e.data1), -1);
  EXPECT_EQ(e.data2, HrData(0x80040312));

  // A host that refuses the answer gets it once more, as its own failure.
  host_.answer = [](const Event& event, ULONG_PTR, ULONG_PTR) {
    return event.event == ZVCE_SITERECVPRODDATA && event.data1 ? E_ACCESSDENIED : S_OK;
  };
  ASSERT_EQ(SiteQueryProductInfo(session, &id, host_.Context()), S_OK);
  e = host_.WaitFor(ZVCE_SITERECVPRODDATA, id);
  EXPECT_NE(e.data1, 0u);
  e = host_.WaitFor(ZVCE_SITERECVPRODDATA, id);
  EXPECT_EQ(e.data1, 0u);
  EXPECT_EQ(e.data2, HrData(E_ACCESSDENIED));
  // The pause leaves room for any further event; a count of exactly two means the accepted failure
  // event ends the exchange.
  Sleep(300);
  EXPECT_EQ(host_.Count(ZVCE_SITERECVPRODDATA), 2u);
}

TEST_F(Queries, PhotoStatusHasOneValuePerAskedId) {
  std::string email;
  const DWORD session = SignIn(&email);
  // The middle id 1234 is not one of the user's photos, so its status comes back 0, while the two
  // created photos give 1.
  const ULONGLONG ids[] = {service_.NewPhoto(email), 1234, service_.NewPhoto(email)};
  host_.photoCount = 3;
  DWORD id = 0;
  ASSERT_EQ(SiteQueryImagesStatus(session, ids, 3, &id, host_.Context()), S_OK);
  const Event e = host_.WaitFor(ZVCE_SITERECVIMGSTATUS, id);
  EXPECT_EQ(e.numbers, (std::vector<ULONGLONG>{1, 0, 1}));
  EXPECT_EQ(e.data2, 0u);
}

TEST_F(Queries, ProductsAndCountries) {
  const DWORD session = SignIn();
  DWORD id = 0;
  ASSERT_EQ(SiteQueryProductInfo(session, &id, host_.Context()), S_OK);
  const Event e = host_.WaitFor(ZVCE_SITERECVPRODDATA, id);
  EXPECT_EQ(e.numbers, (std::vector<ULONGLONG>{101, 102, 103}));
  EXPECT_EQ(e.products[0], "4x6 Print|Classic 4x6|29|19|0|1024|768");
  EXPECT_EQ(e.countries, (std::vector<std::string>{"US|United States", "CA|Canada", "GB|United Kingdom"}));
}

TEST_F(Queries, ProgramStatusReadsTheStatusFileOfSourceAndAffiliate) {
  const struct {
    const char* status;
    ULONGLONG expected;
  } cases[] = {{"current", ZVCPS_CURRENT}, {"update_available", ZVCPS_UPDATEAVAIL}, {"must_update", ZVCPS_FORCEUPDATE},
               {"Current", ZVCPS_CURRENT}};
  for (const auto& c : cases) {
    const std::string affiliate = UniqueName("aff");
    // Each case uses a fresh affiliate name, so the status file it sets up is the one that gets
    // requested.
    service_.Control("program_status", {{"affiliate", affiliate}, {"source", "KESTRUNE"}, {"status", c.status},
                                        {"url", "http://example.com/update"}, {"message", std::string("Get ") + c.status}});
    DWORD id = 0;
    ASSERT_EQ(SiteQueryProgramStatus("KESTRUNE", affiliate.c_str(), 0, 7, &id, host_.Context()), S_OK) << c.status;
    const Event e = host_.WaitFor(ZVCE_SITERECVPROGSTATUSDATA, id);
    EXPECT_EQ(e.data2, 0u) << std::hex << e.data2;
    EXPECT_EQ(e.numbers, std::vector<ULONGLONG>{c.expected}) << c.status;
    EXPECT_EQ(e.texts, (std::vector<std::string>{"http://example.com/update", std::string("Get ") + c.status}));
    const auto log = service_.Log(agent_);
    ASSERT_FALSE(log.empty());
    // The last request fetched the status file at a path built from the affiliate, prefixed with
    // aff_, and the source.
    EXPECT_EQ(log.back().path, "/downloads/affiliate/aff_" + affiliate + "/source_KESTRUNE/product_info.xml");
  }
  EXPECT_EQ(host_.Count(ZVCE_FILEDOWNLOADBEGIN) + host_.Count(ZVCE_FILEDOWNLOADPROGRESS) +
                host_.Count(ZVCE_FILEDOWNLOADEND),
            0u);  // its download is its own business
}

TEST_F(Queries, SignOffAndAccounts) {
  const DWORD session = SignIn();
  // The session ends at the first sign-off, so the second sign-off is refused with E_INVALIDARG.
  EXPECT_EQ(SiteLogoff(session), S_OK);
  EXPECT_EQ(SiteLogoff(session), E_INVALIDARG);

  const std::string email = UniqueName("new") + "@example.com";
  EXPECT_EQ(SiteCreateUserAccount("KESTRUNE", email.c_str(), "Ann", "pw", FALSE), S_OK);
  // Creating the same address again, with the last flag TRUE, returns the HRESULT checked here.
  EXPECT_EQ(SiteCreateUserAccount("KESTRUNE", email.c_str(), "Ann", "pw", TRUE), HRESULT(0x80040315));
  std::vector<std::string> actions;
  for (const auto& received : service_.Log(agent_)) actions.push_back(received.action);
  // Each account creation runs its own anonymous login, create_accounts and logout, which explains
  // the repeated triple after the first sign-in and sign-off.
  const std::vector<std::string> expected = {"zelvo_login",     "zelvo_logout",    "anonymous_login", "create_accounts",
                                             "zelvo_logout",    "anonymous_login", "create_accounts", "zelvo_logout"};
  EXPECT_EQ(actions, expected);
  DWORD again = 0;
  // The account made by the first creation can then sign in with its password.
  EXPECT_EQ(SiteLogin("KESTRUNE", email.c_str(), "pw", &again), S_OK);
}

// Downloads.

std::string Pattern(size_t size) {
  // Byte i is (i*7+3) mod 251, so i=0 gives 3 and i=36 gives 4. The period of 251 does not line up
  // with the 1000- or 3000-byte chunks, so a misplaced piece changes the content.
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  return bytes;
}

std::string FileText(const std::string& path) {
  HANDLE file = CreateFileW(kit::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A file that cannot be opened reads as (missing), which is distinct from an empty file.
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

void WriteText(const std::string& path, const std::string& text) {
  // CREATE_ALWAYS replaces any file at path, so each case starts from the same known contents.
  HANDLE file = CreateFileW(kit::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

size_t FilesIn(const std::string& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(kit::Widen(folder + "\\*").c_str(), &found);
  size_t count = 0;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      // Only entries without the directory flag are counted, so . and .. and subfolders are left
      // out.
      count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  return count;
}

using Downloads = DllTest;

TEST_F(Downloads, BodyArrivesWholeInPiecesWithOrWithoutItsLength) {
  const struct {
    const char* query;
    ULONGLONG total;
  } cases[] = {{"size=20000&chunk=1000&pause=0.02", 20000}, {"size=20000&chunk=3000&nolength=1", ~ULONG_PTR{0}},
               {"size=0&nolength=1", ~ULONG_PTR{0}}};
  for (const auto& c : cases) {
    const std::string url = service_.Url("/files/photo.bin?") + c.query;
    const std::string path = NewTempFolder() + "\\photo.bin";
    DWORD id = 0;
    ASSERT_EQ(CommDownloadFile(url.c_str(), path.c_str(), &id, host_.Context()), S_OK);
    const Event begin = host_.WaitFor(ZVCE_FILEDOWNLOADBEGIN, id);
    EXPECT_EQ(begin.texts, (std::vector<std::string>{url, path}));
    const Event end = host_.WaitFor(ZVCE_FILEDOWNLOADEND, id);
    EXPECT_EQ(end.texts, (std::vector<std::string>{url, path})) << c.query;
    // stoul reads the digits after size= and stops at the ampersand, so size=20000&chunk=1000
    // gives 20000.
    const size_t size = std::stoul(std::string(c.query).substr(5));
    EXPECT_EQ(FileText(path), Pattern(size)) << c.query;
    ULONGLONG last = 0;
    // Progress for this download must rise strictly, carry the same total every time and end at
    // the full size. With size 0, any progress event would fail the strict rise from 0.
    for (const Event& e : host_.Events()) {
      if (e.event != ZVCE_FILEDOWNLOADPROGRESS || e.id != id) continue;
      EXPECT_EQ(e.numbers[1], c.total) << c.query;
      EXPECT_GT(e.numbers[0], last) << c.query;
      last = e.numbers[0];
    }
    EXPECT_EQ(last, size) << c.query;
  }
}

TEST_F(Downloads, AbandonedOrFailedDownloadsLeaveTheTargetAlone) {
  const struct {
    const char* name;
    std::string url;
    DWORD abandonAt;  // the event answered S_FALSE, or 0
    const char* fault;
    HRESULT result;
  } cases[] = {
      {"abandoned at the start", service_.Url("/files/a.bin?size=9000"), ZVCE_FILEDOWNLOADBEGIN, nullptr, S_FALSE},
      {"abandoned on progress", service_.Url("/files/a.bin?size=9000"), ZVCE_FILEDOWNLOADPROGRESS, nullptr, S_FALSE},
      {"body cut short", service_.Url("/files/a.bin?size=9000&chunk=1000"), 0, "truncate", ZVC_E_CANNOTCONNECT},
      {"server failure", service_.Url("/files/a.bin?size=9000"), 0, "status500", ZVC_E_UNKNOWN},
      {"refused connection", "http://127.0.0.1:1/a.bin", 0, nullptr, ZVC_E_CANNOTCONNECT},
  };
  for (const auto& c : cases) {
    const std::string folder = NewTempFolder();
    const std::string path = folder + "\\a.bin";
    WriteText(path, "the photo that was there");
    // The host answers S_FALSE to the event named by abandonAt and S_OK to all others.
    host_.answer = [&](const Event& e, ULONG_PTR, ULONG_PTR) { return e.event == c.abandonAt ? S_FALSE : S_OK; };
    // Faults apply to requests under /files/ from this agent. The refused-connection case uses
    // port 1 on the local host instead.
    if (c.fault) service_.AddFault(agent_, "/files/", c.fault);
    DWORD id = 0;
    ASSERT_EQ(CommDownloadFile(c.url.c_str(), path.c_str(), &id, host_.Context()), S_OK) << c.name;
    const Event end = host_.WaitFor(ZVCE_FILEDOWNLOADEND, id);
    // Every ending reports data1 0 and the case's result in data2; an abandonment reports S_FALSE
    // itself.
    EXPECT_EQ(end.data1, 0u) << c.name;
    EXPECT_EQ(end.data2, HrData(c.result)) << c.name;
    EXPECT_EQ(FileText(path), "the photo that was there") << c.name;
    EXPECT_EQ(FilesIn(folder), 1u) << c.name;  // no temporary file stays behind
  }
}

TEST_F(Downloads, HttpsIsFetchedSecurely) {
  // Passing true asks the service for an https address, and the service log confirms which scheme
  // was used.
  const std::string url = service_.Url("/files/s.bin?size=5000", true);
  const std::string path = NewTempFolder() + "\\s.bin";
  DWORD id = 0;
  ASSERT_EQ(CommDownloadFile(url.c_str(), path.c_str(), &id, host_.Context()), S_OK);
  EXPECT_EQ(host_.WaitFor(ZVCE_FILEDOWNLOADEND, id).texts, (std::vector<std::string>{url, path}));
  EXPECT_EQ(FileText(path), Pattern(5000));
  EXPECT_EQ(service_.Log(agent_).back().scheme, "https");
}

TEST_F(Downloads, FifthJobAtALimitOfFourIsRefused) {
  // Four thousand bytes in 500-byte chunks with a pause of 1 keep each of these downloads running
  // while the later calls are made.
  const std::string slow = service_.Url("/files/slow.bin?size=4000&chunk=500&pause=1");
  const std::string folder = NewTempFolder();
  DWORD id = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(CommDownloadFile(slow.c_str(), (folder + "\\" + std::to_string(i)).c_str(), &id, host_.Context()), S_OK);
  }
  // The status query takes the fourth place; its own download finds no place left.
  DWORD statusId = 0;
  // The status query is accepted as the fourth job, but the download it needs finds all four
  // places taken, so it ends with E_PENDING in data2.
  ASSERT_EQ(SiteQueryProgramStatus("KESTRUNE", "AFF", 1, 0, &statusId, host_.Context()), S_OK);
  const Event status = host_.WaitFor(ZVCE_SITERECVPROGSTATUSDATA, statusId);
  EXPECT_EQ(status.data1, 0u);
  EXPECT_EQ(status.data2, HrData(E_PENDING));

  // Once the status query ends, its place is free, so one more download is accepted and the limit
  // of four is reached again.
  ASSERT_EQ(CommDownloadFile(slow.c_str(), (folder + "\\3").c_str(), &id, host_.Context()), S_OK);
  EXPECT_EQ(CommDownloadFile(slow.c_str(), (folder + "\\4").c_str(), &id, host_.Context()), E_PENDING);
  // Queries share the same limit, so an album query is also refused at the call.
  EXPECT_EQ(SiteQueryAlbums(SignIn(), &id, host_.Context()), E_PENDING);
}

}  // namespace
