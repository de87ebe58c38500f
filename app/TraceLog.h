// The program-wide trace: every line to the debugger output, and with the debug switch also to "Log.txt" in
// the data folder; the memory switch adds a memory line after each. Safe from any thread; never throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune {

// "[Kestrune: Routine] Message" to the debugger output; in debug mode "[date time] Routine: Message" appended
// to "Log.txt"; in memory-trace mode a memory line after it.
void WriteLog(std::string_view routine, std::string_view message) noexcept;

// "[Memory Status] AvailTotal=..., AvailPhys=..., AvailPageFile=..." to the debugger output and to "Log.txt"
// (whether or not debug mode is on). Returns available physical plus page-file bytes, 0 on failure.
std::uint64_t LogMemoryStatus() noexcept;

// Switches debug mode on for a first argument "/DEBUG" and the memory trace for a second argument "/MEM",
// both in any case; other arguments leave the switches as they are.
void SetTraceSwitches(std::string_view firstArgument, std::string_view secondArgument) noexcept;

// Debug mode: the first argument "/DEBUG", or Alt+Ctrl+Shift+L at run time. Other parts read it for their
// own extra diagnostics.
void SetDebugMode(bool on) noexcept;
bool IsDebugMode() noexcept;
// Memory trace: the second argument "/MEM".
void SetMemoryTrace(bool on) noexcept;
bool IsMemoryTrace() noexcept;

// Data folder + "Log.txt"; empty while the data folder is not yet known.
std::string LogFileName();

// Deletes "Log.txt"; the next trace line starts a new file. The main window's "Clear Log" button.
bool ClearLog() noexcept;

}  // namespace kestrune
