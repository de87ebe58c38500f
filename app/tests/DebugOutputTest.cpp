// Trace lines on the debugger output, read as a debugger reads them. It runs in a Wine prefix of its own:
// while a reader exists, every writer in the prefix waits for it.
#include "app/AppFolders.h"
#include "app/TraceLog.h"
#include "kit/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrune {
namespace {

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

TEST(DebugOutput, EveryTraceLineReachesTheDebugger) {
  SetAppFolders({});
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
  SetMemoryTrace(false);
}

}  // namespace
}  // namespace kestrune
