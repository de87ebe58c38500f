// Trace lines to the debugger and to Log.txt, one writer at a time.
#include "app/TraceLog.h"

#include "app/AppFolders.h"
#include "app/workspace/LocaleFormats.h"
#include "app/workspace/QFileRoutine.h"
#include "kit/text/Utf.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace kestrune {
namespace {

// The switches are atomic, so they can be read and set from any thread without the trace lock.
std::atomic<bool> gDebugMode{false};
std::atomic<bool> gMemoryTrace{false};
// Keeps each trace line and its memory line together, and file appends whole.
std::mutex gTraceMutex;

void ToDebugger(const std::string& text) { OutputDebugStringW(kit::Widen(text).c_str()); }

void AppendToLogFile(const std::string& line) {
  const std::string file = LogFileName();
  // Until the data folder is known, file lines are dropped, while debugger lines are still
  // written.
  if (!file.empty()) WriteLineToFile(file, line, false);
}

// The memory line; the caller holds the trace lock.
std::uint64_t WriteMemoryLine() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  // When the query fails, no memory line is written and 0 is returned, which LogMemoryStatus
  // passes on.
  if (!GlobalMemoryStatusEx(&status)) return 0;
  // AvailTotal is the sum of the two figures; 2 GB of free physical memory and 3 GB of free page
  // file give 5 GB.
  const std::uint64_t total = status.ullAvailPhys + status.ullAvailPageFile;
  const auto size = [](std::uint64_t bytes) { return FormatByteSize(static_cast<std::int64_t>(bytes), 0); };
  const std::string line = "[Memory Status] AvailTotal=" + size(total) + ", AvailPhys=" + size(status.ullAvailPhys) +
                           ", AvailPageFile=" + size(status.ullAvailPageFile);
  ToDebugger(line + "\r\n");
  AppendToLogFile(line);
  return total;
}

}  // namespace

void WriteLog(std::string_view routine, std::string_view message) noexcept {
  try {
    std::lock_guard lock(gTraceMutex);
    // The debugger line is written whether or not debug mode is on.
    ToDebugger("[Kestrune: " + std::string(routine) + "] " + std::string(message) + "\r\n");
    if (gDebugMode) {
      SYSTEMTIME now;
      GetLocalTime(&now);
      AppendToLogFile("[" + ShortDateLongTimeText(now) + "] " + std::string(routine) + ": " + std::string(message));
    }
    // The memory line follows under the same lock, so no other thread's line can come between it
    // and its trace line.
    if (gMemoryTrace) WriteMemoryLine();
  } catch (...) {
    // A trace line that cannot be written is dropped; the caller never sees it.
  }
}

std::uint64_t LogMemoryStatus() noexcept {
  try {
    std::lock_guard lock(gTraceMutex);
    // Unlike WriteLog, this writes to the file without checking debug mode.
    return WriteMemoryLine();
  } catch (...) {
    return 0;
  }
}

void SetTraceSwitches(std::string_view firstArgument, std::string_view secondArgument) noexcept {
  const auto is = [](std::string_view argument, std::string_view upper) {
    if (argument.size() != upper.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
      // Only ASCII a to z are raised, so "/debug" and "/Debug" match; the length check before it
      // makes "/DEBUGX" fail.
      const char c = argument[i] >= 'a' && argument[i] <= 'z' ? static_cast<char>(argument[i] - 'a' + 'A') : argument[i];
      if (c != upper[i]) return false;
    }
    return true;
  };
  // These only switch modes on; only SetDebugMode and SetMemoryTrace switch them off.
  if (is(firstArgument, "/DEBUG")) gDebugMode = true;
  if (is(secondArgument, "/MEM")) gMemoryTrace = true;
}

void SetDebugMode(bool on) noexcept { gDebugMode = on; }
bool IsDebugMode() noexcept { return gDebugMode; }
void SetMemoryTrace(bool on) noexcept { gMemoryTrace = on; }
bool IsMemoryTrace() noexcept { return gMemoryTrace; }

std::string LogFileName() {
  const std::string data = CurrentAppFolders().dataFolder;
  // The name is appended with no separator, so a data folder "C:\Data\" gives "C:\Data\Log.txt".
  return data.empty() ? std::string() : data + "Log.txt";
}

bool ClearLog() noexcept {
  try {
    std::lock_guard lock(gTraceMutex);
    const std::string file = LogFileName();
    // The delete runs under the trace lock, so it cannot fall in the middle of an append; false
    // when the folder is unknown or the delete fails, as for a file already gone.
    return !file.empty() && DeleteFileW(kit::Widen(file).c_str());
  } catch (...) {
    return false;
  }
}

}  // namespace kestrune
