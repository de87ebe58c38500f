// Win32 failures as exceptions with a readable text.
#include "kit/win/Win32Error.h"

#include "kit/text/Utf.h"

namespace kit {
namespace {

// Produces text such as "CreateFile failed for x.jpg: <system text> (2)". The " for ..." part is
// left out when object is empty.
std::string Describe(const std::string& call, DWORD code, const std::string& object) {
  std::string s = call + " failed";
  if (!object.empty()) s += " for " + object;
  s += ": " + SystemMessage(code) + " (" + std::to_string(code) + ")";
  return s;
}

}  // namespace

// The base class is built first, so Describe sees call and object before they are moved into the
// members.
Win32Error::Win32Error(std::string call, DWORD code, std::string object)
    : std::runtime_error(Describe(call, code, object)),
      call_(std::move(call)),
      code_(code),
      object_(std::move(object)) {}

std::string SystemMessage(DWORD code) {
  wchar_t* buf = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  // n counts characters without the terminator. The buffer was allocated by FormatMessageW and
  // must be freed with LocalFree.
  std::string text = n ? Narrow(std::wstring_view(buf, n)) : "error " + std::to_string(code);
  if (buf) LocalFree(buf);
  // Trims the line break and final full stop that system messages end with.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                           text.back() == '.'))
    text.pop_back();
  return text;
}

void ThrowLastError(const std::string& call, const std::string& object) {
  // The code is read before any string is built, since building strings could change the last
  // error.
  const DWORD code = GetLastError();
  throw Win32Error(call, code, object);
}

}  // namespace kit
