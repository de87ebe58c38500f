// The DLL's life: its export table, initialisation and shutdown, argument checks, the id counter
// across threads and processes, and a forced shutdown that waits for every worker.
#include "DllFixture.h"

#include "zvcomm/CommApp.h"

#include "kit/text/Utf.h"
#include "kit/win/ExportTable.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Both lists are sorted, so only the set of exported names is compared, not their order in the
// table.
TEST(Exports, TableIsTheModulesList) {
  const kit::UniqueModule dll(kit::LoadFromProgramFolder("zvcomm.dll"));
  ASSERT_TRUE(dll);
  std::vector<std::string> names;
  for (const kit::Export& e : kit::ReadExports(dll.get())) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {
      "CommConnect",           "CommDisconnect",        "CommDownloadFile",
      "CommGetConnectionMetrics", "CommUpdateFile",     "CommUploadFile",
      "DllCanUnloadNow",       "DllGetClassObject",     "DllRegisterServer",
      "DllUnregisterServer",   "InitializeZVCOMM",      "PendingTransactionCheck",
      "SiteCreateUserAccount", "SiteLogin",             "SiteLogoff",            "SitePerformOperations",
      "SiteQueryAdMessage",    "SiteQueryAlbums",       "SiteQueryImagesStatus",
      "SiteQueryProductInfo",  "SiteQueryProgramStatus", "TransCancelPendingTransaction",
      "TransGetPendingTransaction", "TransQueryPendingTransactionInfo", "TransResumePendingTransaction",
      "TransQueryPendingTransactionInfoSize", "TransSuspendTransaction", "UninitializeZVCOMM"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// Every export that needs the module, called with arguments that would otherwise be accepted.
std::vector<std::pair<const char*, std::function<HRESULT()>>> ModuleExports() {
  // These are static so the pointers passed by the calls stay valid whenever a returned call runs,
  // and the lambdas capture nothing.
  static DWORD out;
  static const ULONGLONG ids[] = {1};
  static BYTE buffer[64];
  return {
      {"UninitializeZVCOMM", [] { return UninitializeZVCOMM(FALSE); }},
      {"CommConnect", [] { return CommConnect(); }},
      {"CommDisconnect", [] { return CommDisconnect(); }},
      {"SiteLogin", [] { return SiteLogin("S", "u@example.com", "pw", &out); }},
      {"SiteLogoff", [] { return SiteLogoff(1); }},
      {"SiteCreateUserAccount", [] { return SiteCreateUserAccount("S", "u@example.com", "Ann", "pw", TRUE); }},
      {"SiteQueryAlbums", [] { return SiteQueryAlbums(1, &out, 0); }},
      {"SiteQueryImagesStatus", [] { return SiteQueryImagesStatus(1, ids, 1, &out, 0); }},
      {"SiteQueryProductInfo", [] { return SiteQueryProductInfo(1, &out, 0); }},
      {"SiteQueryProgramStatus", [] { return SiteQueryProgramStatus("S", "A", 1, 0, &out, 0); }},
      {"CommDownloadFile", [] { return CommDownloadFile("http://127.0.0.1:1/x", "C:\\x", &out, 0); }},
      {"TransQueryPendingTransactionInfoSize", [] { return TransQueryPendingTransactionInfoSize(5, &out); }},
      {"TransQueryPendingTransactionInfo", [] { return TransQueryPendingTransactionInfo(5, buffer); }},
      {"SitePerformOperations", [] {
         // Static so the record passed to the call outlives the lambda's frame.
         static const ZVCOPERATION operation{sizeof(ZVCOPERATION), ZVCOT_SHARE, buffer};
         return SitePerformOperations(1, &operation, 1, &out, 0);
       }},
      {"TransGetPendingTransaction", [] { return TransGetPendingTransaction(&out); }},
      {"TransResumePendingTransaction", [] { return TransResumePendingTransaction(5); }},
      {"TransCancelPendingTransaction", [] { return TransCancelPendingTransaction(5); }},
  };
}

// These answers do not depend on the module being initialised, so they are checked both before and
// after a life of the module.
void ExpectReservedAndComEntries() {
  EXPECT_EQ(CommGetConnectionMetrics(0), E_NOTIMPL);
  EXPECT_EQ(TransSuspendTransaction(7), E_NOTIMPL);
  EXPECT_EQ(CommUpdateFile(1, 2, 3, 4), E_NOTIMPL);
  EXPECT_EQ(CommUploadFile(1, 2, 3, 4), E_NOTIMPL);
  EXPECT_EQ(SiteQueryAdMessage(1, 2, 3, 4), E_NOTIMPL);
  // Its result is not checked; the call only has to return.
  PendingTransactionCheck(1, 2, 3, 4);
  const kit::UniqueModule dll(kit::LoadFromProgramFolder("zvcomm.dll"));
  using ClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
  using Plain = HRESULT(__stdcall*)();
  // object starts non-null, pointing at itself, so the check below shows that DllGetClassObject
  // clears the out pointer.
  void* object = &object;
  EXPECT_EQ(kit::GetProc<ClassObject>(dll.get(), "DllGetClassObject")(CLSID_NULL, IID_IUnknown, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  for (const char* name : {"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"}) {
    EXPECT_EQ(kit::GetProc<Plain>(dll.get(), name)(), S_OK) << name;
  }
}

TEST(LifeCycle, ExportsAnswerAbortWhileTheModuleIsNotInitialised) {
  for (const auto& [name, call] : ModuleExports()) EXPECT_EQ(call(), E_ABORT) << name << " before";
  ExpectReservedAndComEntries();
  Host host;
  InitRecord record(host, "KestruneTests\\" + UniqueName("abort"), UniqueName("zvdll"));
  ASSERT_EQ(InitializeZVCOMM(&record.init), S_OK);
  // Nothing was started, so an unforced shutdown is enough and returns S_OK.
  ASSERT_EQ(UninitializeZVCOMM(FALSE), S_OK);
  for (const auto& [name, call] : ModuleExports()) EXPECT_EQ(call(), E_ABORT) << name << " after";
  ExpectReservedAndComEntries();
  // The same record initialises the module again after a shutdown.
  ASSERT_EQ(InitializeZVCOMM(&record.init), S_OK);  // and again
  EXPECT_EQ(UninitializeZVCOMM(TRUE), S_OK);
}

TEST(LifeCycle, IncompleteRecordsAreRefused) {
  Host host;
  const struct {
    const char* name;
    std::function<void(ZVCOMMINIT&)> spoil;
  } cases[] = {
      {"size 4 short", [](ZVCOMMINIT& i) { i.cbSize -= 4; }},
      {"size 4 long", [](ZVCOMMINIT& i) { i.cbSize += 4; }},
      {"no callback", [](ZVCOMMINIT& i) { i.lpfnCallback = nullptr; }},
      {"no subkey", [](ZVCOMMINIT& i) { i.lpszRegSubkey = nullptr; }},
      {"empty subkey", [](ZVCOMMINIT& i) { i.lpszRegSubkey = ""; }},
      {"no transfer folder", [](ZVCOMMINIT& i) { i.lpszTransFilePath = nullptr; }},
      {"empty transfer folder", [](ZVCOMMINIT& i) { i.lpszTransFilePath = ""; }},
  };
  // Each case gets a fresh record and subkey. A refused record must leave the module
  // uninitialised, which E_ABORT from CommConnect shows.
  for (const auto& c : cases) {
    InitRecord record(host, "KestruneTests\\" + UniqueName("refused"), "agent");
    c.spoil(record.init);
    EXPECT_EQ(InitializeZVCOMM(&record.init), E_INVALIDARG) << c.name;
    EXPECT_EQ(CommConnect(), E_ABORT) << c.name;
  }
  EXPECT_EQ(InitializeZVCOMM(nullptr), E_INVALIDARG);
  // After only refusals the module was never running, so even a forced shutdown answers E_ABORT.
  EXPECT_EQ(UninitializeZVCOMM(TRUE), E_ABORT);
}

HRESULT __stdcall SecondCallback(DWORD, DWORD, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
  ADD_FAILURE() << "the second record's callback was called";
  return S_OK;
}

TEST(LifeCycle, SecondInitialisationKeepsTheFirstRecord) {
  TestService& service = TestService::Get();
  Host first;
  const std::string subkey = "KestruneTests\\" + UniqueName("twice");
  // Only the first subkey points at the test service, so the download succeeds in reaching it only
  // with the first record's settings.
  PointAtService(subkey);
  InitRecord one(first, subkey, UniqueName("zvdll"));
  ASSERT_EQ(InitializeZVCOMM(&one.init), S_OK);
  Host second;
  InitRecord two(second, "KestruneTests\\" + UniqueName("twice"), UniqueName("zvdll"));
  two.init.lpfnCallback = &SecondCallback;
  two.init.cbSize = 0;  // not even looked at
  // The second call succeeds, yet the first record's callback and context stay in force, as the
  // events below show.
  EXPECT_EQ(InitializeZVCOMM(&two.init), S_OK);

  // A module-wide event shows whose callback and context are kept: a credentials question.
  first.answer = [](const Event& e, ULONG_PTR, ULONG_PTR) {
    // S_FALSE declines the credentials question; every other event gets S_OK.
    return e.event == ZVCE_QUERYUSERCREDENTIALS ? S_FALSE : S_OK;
  };
  // The service answers the first matching download with its fault, which makes the module ask the
  // host for credentials.
  service.AddFault(one.agent, "/files/", "auth401", 1, "a:b");
  DWORD id = 0;
  ASSERT_EQ(CommDownloadFile(service.Url("/files/a.bin").c_str(), (one.transfer + "\\a.bin").c_str(), &id,
                             first.Context()),
            S_OK);
  first.WaitFor(ZVCE_QUERYUSERCREDENTIALS);
  const Event end = first.WaitFor(ZVCE_FILEDOWNLOADEND, id);
  EXPECT_EQ(end.data2, HRESULT(S_FALSE));  // declined: abandoned
  // The second host's context never reached a callback.
  EXPECT_TRUE(second.Events().empty());
  EXPECT_EQ(UninitializeZVCOMM(TRUE), S_OK);
}

using Arguments = DllTest;

TEST_F(Arguments, MissingOrEmptyArgumentsAreRefusedWithoutAnyRequest) {
  DWORD out = 0;
  const ULONGLONG ids[] = {1};
  const std::string unused = record_->transfer + "\\x";
  // Each call can be refused by its arguments alone: empty or missing texts and out pointers,
  // unknown handles, a zero count or value, or a download URL that is not http.
  const std::pair<const char*, std::function<HRESULT()>> cases[] = {
      {"login without password", [&] { return SiteLogin("S", "u@example.com", "", &out); }},
      {"login without user", [&] { return SiteLogin("S", nullptr, "pw", &out); }},
      {"login without source", [&] { return SiteLogin("", "u@example.com", "pw", &out); }},
      {"login without out", [&] { return SiteLogin("S", "u@example.com", "pw", nullptr); }},
      {"logoff of a handle never given", [&] { return SiteLogoff(12345); }},
      {"account without first name", [&] { return SiteCreateUserAccount("S", "u@example.com", "", "pw", FALSE); }},
      {"albums of no session", [&] { return SiteQueryAlbums(12345, &out, 0); }},
      {"albums without out", [&] { return SiteQueryAlbums(12345, nullptr, 0); }},
      {"status of no photos", [&] { return SiteQueryImagesStatus(12345, ids, 0, &out, 0); }},
      {"status without ids", [&] { return SiteQueryImagesStatus(12345, nullptr, 1, &out, 0); }},
      {"products of no session", [&] { return SiteQueryProductInfo(12345, &out, 0); }},
      {"program status of value 0", [&] { return SiteQueryProgramStatus("S", "A", 0, 0, &out, 0); }},
      {"program status without affiliate", [&] { return SiteQueryProgramStatus("S", "", 1, 0, &out, 0); }},
      {"download of an FTP URL", [&] { return CommDownloadFile("ftp://127.0.0.1/x", unused.c_str(), &out, 0); }},
      {"download of no URL", [&] { return CommDownloadFile("not a url", unused.c_str(), &out, 0); }},
      {"download without path", [&] { return CommDownloadFile("http://127.0.0.1/x", "", &out, 0); }},
      {"info size of id 0", [&] { return TransQueryPendingTransactionInfoSize(0, &out); }},
      {"info without buffer", [&] { return TransQueryPendingTransactionInfo(5, nullptr); }},
  };
  for (const auto& [name, call] : cases) EXPECT_EQ(call(), E_INVALIDARG) << name;
  // None of the refused calls reached the service.
  EXPECT_TRUE(service_.Log(agent_).empty());
  // A well-formed id with no transaction behind it is a failure, not an argument error.
  EXPECT_EQ(TransQueryPendingTransactionInfoSize(5, &out), E_FAIL);  // no transaction
  EXPECT_EQ(CommConnect(), S_FALSE);     // Wine is online through a local network
  EXPECT_EQ(CommDisconnect(), S_FALSE);
  // Refused calls raise no events.
  EXPECT_EQ(host_.Events().size(), 0u);
}

TEST(IdCounter, StartsAtTwoAndNeverRepeatsAcrossThreadsAndProcesses) {
  const std::string subkey = "KestruneTests\\" + UniqueName("ids");
  Host host;
  InitRecord record(host, subkey, UniqueName("zvdll"));
  // Set to the same dwMaxRequests as the helper process uses.
  record.init.dwMaxRequests = 100000;
  ASSERT_EQ(InitializeZVCOMM(&record.init), S_OK);
  const std::string target = record.transfer + "\\file.bin";
  // Each call takes one id. Only the id matters; the download to port 1 of the loopback address is
  // not expected to succeed.
  auto take = [&] {
    DWORD id = 0;
    EXPECT_EQ(CommDownloadFile("http://127.0.0.1:1/never", target.c_str(), &id, host.Context()), S_OK);
    return id;
  };
  std::vector<DWORD> ids{take()};
  // The first id of a fresh counter is 2.
  EXPECT_EQ(ids[0], 2u);

  constexpr int kEach = 40;
  std::vector<kit::UniqueKernelHandle> processes;
  std::vector<std::string> outputs;
  // Two helper processes take kEach ids each under the same subkey, while two threads here do the
  // same, so the counter is exercised across both threads and processes.
  for (int p = 0; p < 2; ++p) {
    outputs.push_back(record.transfer + "\\ids" + std::to_string(p) + ".txt");
    std::wstring command = kit::Widen("\"" + kit::ProgramFolder() + "zvcomm_idtaker.exe\" " + subkey + " " +
                                      std::to_string(kEach) + " \"" + outputs.back() + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    // Only the process handle is kept, to wait on it.
    CloseHandle(process.hThread);
    processes.emplace_back(process.hProcess);
  }
  std::vector<DWORD> mine[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t) {
    threads[t] = std::thread([&, t] {
      for (int i = 0; i < kEach; ++i) mine[t].push_back(take());
    });
  }
  for (auto& thread : threads) thread.join();
  for (auto& process : processes) {
    // Each helper gets up to 120 seconds to finish.
    ASSERT_EQ(WaitForSingleObject(process.get(), 120000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
  }
  for (const auto& list : mine) ids.insert(ids.end(), list.begin(), list.end());
  for (const std::string& output : outputs) {
    HANDLE file = CreateFileW(kit::Widen(output).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char text[4096] = {};
    DWORD read = 0;
    // 40 ids of at most 10 digits plus newlines fit in 440 bytes. One byte is left zero, so the
    // text ends and the stream stops.
    ReadFile(file, text, sizeof text - 1, &read, nullptr);
    CloseHandle(file);
    std::istringstream lines(text);
    for (DWORD id; lines >> id;) ids.push_back(id);
  }
  // 1 + 4 * 40 = 161 ids: the first one, plus two threads and two processes of 40 each.
  ASSERT_EQ(ids.size(), 1u + 4 * kEach);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id was given twice";
  // With 161 distinct ids starting at 2, a largest id of 162 means the range has no gap.
  EXPECT_EQ(ids.back(), 2u + 4 * kEach);  // and none was skipped
  EXPECT_EQ(UninitializeZVCOMM(TRUE), S_OK);
}

// A window of the test thread, to which callbacks send messages.
class MessageWindow {
 public:
  // The window is message-only and belongs to the creating thread. A SendMessageW from a worker
  // therefore blocks until this thread handles the message.
  MessageWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZvcommTestWindow";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, L"ZvcommTestWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  ~MessageWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }
  // Counts every WM_APP message handled by any window of this class.
  static inline std::atomic<int> received{0};

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_APP) {
      ++received;
      return 1;
    }
    return DefWindowProcW(window, message, w, l);
  }
  HWND window_;
};

using Shutdown = DllTest;

TEST_F(Shutdown, ForcedShutdownWaitsForTheWorkersWhileTheirCallbackSendsToThisThread) {
  const MessageWindow window;
  std::atomic<int> inside{0};
  std::atomic<DWORD> worker{0};
  host_.answer = [&](const Event& e, ULONG_PTR, ULONG_PTR) {
    if (e.event != ZVCE_SITERECVALBUMDATA) return S_OK;
    ++inside;
    worker = e.thread;
    SendMessageW(window.get(), WM_APP, 0, 0);  // the thread that shuts down must serve this
    // Keeps the worker inside the callback, so the shutdown has to wait for it.
    Sleep(300);
    --inside;
    return S_OK;
  };
  const DWORD session = SignIn();
  // The service delays the album query, so it is still running when shutdown starts.
  service_.AddFault(agent_, "get_albums", "delay", 1, "1");
  DWORD id = 0;
  ASSERT_EQ(SiteQueryAlbums(session, &id, host_.Context()), S_OK);
  EXPECT_EQ(UninitializeZVCOMM(FALSE), E_PENDING);  // a query is running
  // This returns only after the worker left its callback, which needed this thread to serve the
  // sent message while waiting.
  EXPECT_EQ(UninitializeZVCOMM(TRUE), S_OK);

  // The message was served once, and no callback is still inside.
  EXPECT_EQ(MessageWindow::received.load(), 1);
  EXPECT_EQ(inside.load(), 0);
  // Timeout 0: the cancelled answer must already be recorded when the forced shutdown returns.
  const Event answer = host_.WaitFor(ZVCE_SITERECVALBUMDATA, id, 0);
  EXPECT_EQ(static_cast<LONG_PTR>(answer.data1), -1);  // cancelled by the shutdown
  EXPECT_EQ(answer.data2, HrData(E_ABORT));
  // OpenThread may return no handle once the thread is gone, so the end is checked only when a
  // handle is obtained.
  const kit::UniqueKernelHandle thread(OpenThread(SYNCHRONIZE, FALSE, worker));
  if (thread) {
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0);  // the worker has ended
  }
  const size_t events = host_.Events().size();
  // Waits to see that no event arrives after the shutdown returned.
  Sleep(500);
  EXPECT_EQ(host_.Events().size(), events);  // nothing of the module runs any more
}

}  // namespace
