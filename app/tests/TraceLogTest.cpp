// Trace lines: the debugger output, Log.txt in its exact format, memory lines, clearing and many threads.
#include "app/AppFolders.h"
#include "app/TraceLog.h"
#include "app/workspace/LocaleFormats.h"
#include "app/workspace/tests/TempFolder.h"
#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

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
    // The same temporary folder fills each of the three folder entries, so the log goes into data_
    // and LogText reads it back from there.
    SetAppFolders({data_.path(), data_.path(), data_.path(), "Kestrune"});
    // The en-US formats give the date text the shape the regex in DebugModeAppendsDatedLines
    // expects, such as 3/7/2024 9:05:01 PM.
    PinFormatLocale(L"en-US");
  }
  // The trace switches, the pinned locale and the folders are settings of the whole process, so
  // each is reset here to keep one test's state out of the next.
  void TearDown() override {
    SetDebugMode(false);
    SetMemoryTrace(false);
    PinFormatLocale(L"");
    SetAppFolders({});
  }
  std::string LogText() const { return TempFolder::ReadFile(data_ / "Log.txt"); }
  // Splits at each CR LF; any text after the last CR LF fails the check below, so every line must
  // end with CR LF. For example, "a\r\nb\r\n" gives "a" and "b" and ends with from at 6, the
  // text's size; an empty text gives no lines.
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

// The date-time texts of every second from before the work to after it.
template <typename Work>
std::vector<std::string> TimesDuring(Work work) {
  SYSTEMTIME st;
  FILETIME before;
  FILETIME after;
  GetLocalTime(&st);
  SystemTimeToFileTime(&st, &before);
  work();
  GetLocalTime(&st);
  SystemTimeToFileTime(&st, &after);
  const auto ticks = [](const FILETIME& ft) { return (ULONGLONG{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; };
  std::vector<std::string> texts;
  // FILETIME counts 100 ns ticks, so 10,000,000 is one second, and the start is rounded down to a
  // whole second. For example, reads at 12:00:00.7 and 12:00:01.2 give the texts for 12:00:00 and
  // 12:00:01.
  for (ULONGLONG t = ticks(before) / 10000000 * 10000000; t <= ticks(after); t += 10000000) {
    const FILETIME ft{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    FileTimeToSystemTime(&ft, &st);
    texts.push_back(ShortDateLongTimeText(st));
  }
  return texts;
}

// Only the first argument can switch debug mode and only the second the memory trace, in any
// letter case but only as the whole text. Swapped places, longer words and missing slashes switch
// nothing.
TEST_F(TraceLogTest, SwitchesFromTheArguments) {
  struct Case {
    const char* first;
    const char* second;
    bool debug;
    bool memory;
  };
  const Case cases[] = {
      {"/DEBUG", "/MEM", true, true}, {"/debug", "", true, false}, {"", "/mem", false, true},
      {"/MEM", "/DEBUG", false, false},  // each switch has its place
      {"/DEBUG2", "/MEMORY", false, false}, {"DEBUG", "MEM", false, false},
  };
  for (const auto& c : cases) {
    // Each case starts with both switches off, so a case only passes if SetTraceSwitches itself
    // turned a switch on.
    SetDebugMode(false);
    SetMemoryTrace(false);
    SetTraceSwitches(c.first, c.second);
    EXPECT_EQ(IsDebugMode(), c.debug) << c.first << " " << c.second;
    EXPECT_EQ(IsMemoryTrace(), c.memory) << c.first << " " << c.second;
  }
}

TEST_F(TraceLogTest, DebugModeAppendsDatedLines) {
  // Before debug mode is on, a trace line writes nothing, not even an empty file.
  WriteLog("Setup", "before debug mode");
  EXPECT_FALSE(TempFolder::Exists(data_ / "Log.txt"));
  SetDebugMode(true);
  const std::vector<std::string> times = TimesDuring([] {
    WriteLog("Setup", "Commencing function");
    WriteLog("LoadResourceDLL", "Loading Library: C:\\Kestrune\\Kestrune.dll");
  });
  const std::vector<std::string> lines = Lines(LogText());
  ASSERT_EQ(lines.size(), 2u);
  // A line passes when its stamp matches any of the seconds TimesDuring collected.
  const auto dated = [&](const std::string& line, const std::string& rest) {
    for (const std::string& time : times)
      if (line == "[" + time + "] " + rest) return true;
    return false;
  };
  EXPECT_TRUE(dated(lines[0], "Setup: Commencing function")) << lines[0];
  EXPECT_TRUE(dated(lines[1], "LoadResourceDLL: Loading Library: C:\\Kestrune\\Kestrune.dll")) << lines[1];
  // The platform's short date and long time.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M\] .*)")))
      << lines[0];
}

// With only the memory trace on, each WriteLog adds a memory line but not its own text, and
// LogMemoryStatus adds a third line. Each size is digits with an optional two decimals and KB or
// MB.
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

// ClearLog reports true only when there was a file to remove, so the second call gives false. The
// next write starts a new file holding just its own line.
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

// With no folders known, nothing falls back to the current directory, even with every switch on.
TEST_F(TraceLogTest, NoFileBeforeTheDataFolderIsKnown) {
  SetAppFolders({});
  SetDebugMode(true);
  SetMemoryTrace(true);
  SetCurrentDirectoryW(kit::Widen(data_.path()).c_str());
  WriteLog("Early", "line");
  EXPECT_EQ(LogFileName(), "");
  EXPECT_FALSE(TempFolder::Exists(data_ / "Log.txt"));
}

// With both switches on, each WriteLog yields a trace line and then a memory line, so 8 × 100
// calls give 1600 lines. Even lines must be trace lines and each following line a memory line,
// which shows that no other thread's line gets between a pair. next holds each thread's expected
// line number.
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

}  // namespace
}  // namespace kestrune
