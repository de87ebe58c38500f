// Status bars.
#include "kit/forms/StatusBar.h"

#include "kit/text/Utf.h"

#include <commctrl.h>

namespace kit::forms {

StatusBar::StatusBar(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.className = STATUSCLASSNAMEW;
  // CCS_NOPARENTALIGN and CCS_NORESIZE stop the common control from moving and sizing itself along
  // its parent's edge, so the kit's own alignment, set by SetAlign below, decides where the bar
  // goes.
  p.style |= CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP;
  p.bounds = {0, 0, 200, 19};
  CreateWnd(p);
  SetAlign(alBottom);
}

void StatusBar::SetSimpleText(const std::string& text) {
  SendMessageW(Handle(), SB_SIMPLE, TRUE, 0);
  // The wide string from Widen lives until the end of this full expression, and SendMessageW
  // returns only after the control has copied the text, so the pointer stays valid for the whole
  // call.
  SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void StatusBar::SetPanels(const std::vector<int>& widths) {
  std::vector<int> edges;
  int right = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    right += widths[i];
    // Widths are turned into right edges. For example {100, 80, 50} gives 100, 180, -1: the -1
    // makes the last panel reach the bar's right edge, so the last width is never used.
    edges.push_back(i + 1 == widths.size() ? -1 : right);
  }
  SendMessageW(Handle(), SB_SIMPLE, FALSE, 0);
  SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void StatusBar::SetPanelText(int index, const std::string& text) {
  SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

}  // namespace kit::forms
