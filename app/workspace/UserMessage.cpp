// Message boxes through MessageBoxW, or through a test's hook.
#include "app/workspace/UserMessage.h"

#include "kit/text/Utf.h"

#include <mutex>
#include <string>

namespace kestrune {
namespace {

std::mutex gHookMutex;
MessageBoxHook gHook;

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard lock(gHookMutex);
  gHook = std::move(hook);
}

// The hook is copied under the lock and called outside it. A hook may therefore call
// SetMessageBoxHook itself, and a slow answer does not hold the lock.
int ShowMessageBox(std::string_view text, UINT type) {
  MessageBoxHook hook;
  {
    std::lock_guard lock(gHookMutex);
    hook = gHook;
  }
  if (hook) return hook(text, type);
  const std::wstring wide = kit::Widen(text);
  const std::wstring caption = kit::Widen(kApplicationTitle);
  return MessageBoxW(GetActiveWindow(), wide.c_str(), caption.c_str(), type);
}

}  // namespace kestrune
