// Trace lines: the debugger output, Log.txt in its exact format, memory lines, clearing and many threads.
#include "app/AppFolders.h"
#include "app/TraceLog.h"
#include "app/workspace/LocaleFormats.h"
#include "app/workspace/tests/TempFolder.h"
#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace kestrune {
namespace {

using testing::TempFolder;

// Points the data folder at a fresh folder and switches the trace off again afterwards.
class TraceLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAppFolders({data_.path(), data_.path(), data_.path(), "Kestrune"});
    PinFormatLocale(L"en-US");
  }
  void TearDown() override {
    SetDebugMode(false);
    SetMemoryTrace(false);
    PinFormatLocale(L"");
    SetAppFolders({});
  }
  std::string LogText() const { return TempFolder::ReadFile(data_ / "Log.txt"); }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
      lines.push_back(text.substr(from, end - from));
    EXPECT_EQ(from, text.size()) << "a line without CR LF";
    return lines;
  }
  TempFolder data_{"trace"};
};

std::string Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return ShortDateLongTimeText(now);
}

TEST_F(TraceLogTest, DebugModeAppendsDatedLines) {
  WriteLog("Setup", "before debug mode");
  EXPECT_FALSE(TempFolder::Exists(data_ / "Log.txt"));
  SetDebugMode(true);
  const std::string before = Now();
  WriteLog("Setup", "Commencing function");
  WriteLog("LoadResourceDLL", "Loading Library: C:\\Kestrune\\Kestrune.dll");
  const std::string after = Now();
  const std::vector<std::string> lines = Lines(LogText());
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& [line, rest] : {std::pair{lines[0], std::string("] Setup: Commencing function")},
                                   std::pair{lines[1], std::string("] LoadResourceDLL: Loading Library: "
                                                                   "C:\\Kestrune\\Kestrune.dll")}}) {
    EXPECT_TRUE(line == "[" + before + rest || line == "[" + after + rest) << line;
  }
  // The platform's short date and long time.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M\] .*)")))
      << lines[0];
}

TEST_F(TraceLogTest, MemoryTraceWithoutDebugModeWritesOnlyMemoryLines) {
  SetMemoryTrace(true);
  WriteLog("A", "one");
  WriteLog("B", "two");
  EXPECT_GT(LogMemoryStatus(), 0u);
  const std::vector<std::string> lines = Lines(LogText());
  ASSERT_EQ(lines.size(), 3u);
  const std::regex size(R"(\d+(\.\d\d)? (MB|KB))");
  const std::regex memory("\\[Memory Status\\] AvailTotal=(.+), AvailPhys=(.+), AvailPageFile=(.+)");
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, memory)) << line;
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::regex_match(m[i].str(), size)) << line;
  }
}

TEST_F(TraceLogTest, ClearingTheLogStartsANewFile) {
  SetDebugMode(true);
  WriteLog("Old", "line");
  EXPECT_TRUE(ClearLog());
  EXPECT_FALSE(TempFolder::Exists(data_ / "Log.txt"));
  EXPECT_FALSE(ClearLog());
  WriteLog("New", "line");
  const std::vector<std::string> lines = Lines(LogText());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("] New: line"), std::string::npos);
}

TEST_F(TraceLogTest, NoFileBeforeTheDataFolderIsKnown) {
  SetAppFolders({});
  SetDebugMode(true);
  SetMemoryTrace(true);
  SetCurrentDirectoryW(kit::Widen(data_.path()).c_str());
  WriteLog("Early", "line");
  EXPECT_EQ(LogFileName(), "");
  EXPECT_FALSE(TempFolder::Exists(data_ / "Log.txt"));
}

TEST_F(TraceLogTest, LinesFromManyThreadsStayWhole) {
  SetDebugMode(true);
  SetMemoryTrace(true);
  constexpr int kThreads = 8;
  constexpr int kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) WriteLog("Thread" + std::to_string(t), "line " + std::to_string(i));
    });
  for (auto& thread : threads) thread.join();
  const std::vector<std::string> lines = Lines(LogText());
  ASSERT_EQ(lines.size(), 2u * kThreads * kLines);
  const std::regex trace(R"(\[[^\]]+\] Thread(\d): line (\d+))");
  std::vector<int> next(kThreads, 0);
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, trace)) << lines[i];
    const int t = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[t]++);  // each thread's lines in its own order
    EXPECT_EQ(lines[i + 1].rfind("[Memory Status] ", 0), 0u) << lines[i + 1];  // right after its trace line
  }
}

// Reads what the process sends to the debugger output, through the system's shared debug buffer, on a
// thread of its own (a writer waits until the buffer has been read).
class DebugOutputReader {
 public:
  DebugOutputReader()
      : ready_(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
        data_(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")),
        mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"DBWIN_BUFFER")),
        view_(static_cast<const char*>(MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, 4096))),
        stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (ok()) reader_ = std::thread([this] { Run(); });
  }
  ~DebugOutputReader() {
    SetEvent(stop_.get());
    if (reader_.joinable()) reader_.join();
    UnmapViewOfFile(view_);
  }
  bool ok() const { return ready_ && data_ && mapping_ && view_ && stop_; }

  // The next text this process sent; empty after five seconds of silence.
  std::string Next() {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::seconds(5), [this] { return !texts_.empty(); })) return {};
    std::string text = texts_.front();
    texts_.erase(texts_.begin());
    return text;
  }

 private:
  void Run() {
    const HANDLE waits[] = {stop_.get(), data_.get()};
    SetEvent(ready_.get());
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      DWORD pid;
      memcpy(&pid, view_, sizeof pid);
      std::string text(view_ + sizeof pid);
      SetEvent(ready_.get());
      if (pid != GetCurrentProcessId()) continue;  // other programs' output
      std::lock_guard lock(mutex_);
      texts_.push_back(std::move(text));
      arrived_.notify_one();
    }
  }

  kit::UniqueKernelHandle ready_;
  kit::UniqueKernelHandle data_;
  kit::UniqueKernelHandle mapping_;
  const char* view_;
  kit::UniqueKernelHandle stop_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> texts_;
  std::thread reader_;
};

TEST_F(TraceLogTest, EveryLineReachesTheDebuggerOutput) {
  DebugOutputReader debugger;
  ASSERT_TRUE(debugger.ok());
  WriteLog("ShowImage", "File Not Found: C:\\Photos\\a.jpg");
  EXPECT_EQ(debugger.Next(), "[Kestrune: ShowImage] File Not Found: C:\\Photos\\a.jpg\r\n");
  SetMemoryTrace(true);
  WriteLog("Setup", "x");
  EXPECT_EQ(debugger.Next(), "[Kestrune: Setup] x\r\n");
  const std::string memory = debugger.Next();
  EXPECT_EQ(memory.rfind("[Memory Status] AvailTotal=", 0), 0u) << memory;
  EXPECT_EQ(memory.find("\r\n"), memory.size() - 2) << memory;
}

}  // namespace
}  // namespace kestrune
