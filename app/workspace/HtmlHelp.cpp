// The program's help through HTML Help.
#include "app/workspace/HtmlHelp.h"

#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"

namespace kestrune {
namespace {

constexpr UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC
using HtmlHelpFn = HWND(WINAPI*)(HWND owner, LPCWSTR file, UINT command, DWORD_PTR data);

struct HelpBinding {
  kit::UniqueModule library;
  HtmlHelpFn show = nullptr;
};

// One binding is shared by all three functions and is created on first use.
HelpBinding& Binding() {
  static HelpBinding binding;
  return binding;
}

}  // namespace

void LoadHtmlHelp() {
  HelpBinding& b = Binding();
  // Loading again while the library is held does nothing.
  if (b.library) return;
  b.library.reset(kit::LoadSystemLibrary("HHCtrl.OCX"));
  // An entry point is looked up only when the library loaded; otherwise show stays null.
  b.show = b.library ? kit::GetProc<HtmlHelpFn>(b.library.get(), "HtmlHelpW") : nullptr;
}

void FreeHtmlHelp() {
  HelpBinding& b = Binding();
  // The entry point is cleared before the library is released, so no pointer into the freed module
  // remains.
  b.show = nullptr;
  b.library.reset();
}

void ShowHelpTopic(HWND owner, const std::string& file, const std::string& topic) {
  const HelpBinding& b = Binding();
  // Does nothing when help was never loaded or has been freed.
  if (!b.show) return;
  const std::wstring path = kit::Widen(file), page = kit::Widen(topic);
  b.show(owner, path.c_str(), kDisplayTopic, reinterpret_cast<DWORD_PTR>(page.c_str()));
}

}  // namespace kestrune
