// Page controls and tab sheets (the system's tab control shows the visible tabs).
#include "kit/forms/PageControl.h"

#include "kit/text/Utf.h"

#include <commctrl.h>

#include <algorithm>

namespace kit::forms {

// The tab control takes its parent's colour and starts at 289 by 193.
PageControl::PageControl(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.className = WC_TABCONTROLW;
  p.style |= WS_TABSTOP | WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.bounds = {0, 0, 289, 193};
  CreateWnd(p);
}

// Clearing the back pointers keeps sheets that outlive the control from calling Removed on it.
PageControl::~PageControl() {
  for (TabSheet* page : pages_) page->pageControl_ = nullptr;
}

// Out-of-range indexes give null, so SetActivePageIndex(-1) clears the active page.
TabSheet* PageControl::Pages(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int PageControl::ActivePageIndex() const {
  auto it = std::find(pages_.begin(), pages_.end(), active_);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void PageControl::SetActivePageIndex(int index) { SetActivePage(Pages(index)); }

// TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area below the tabs. With
// no tab visible the whole client area is used. Sizes are clamped at zero.
Bounds PageControl::DisplayRect() const {
  RECT r{0, 0, ClientWidth(), ClientHeight()};
  const bool anyTab = std::any_of(pages_.begin(), pages_.end(), [](TabSheet* p) { return p->TabVisible(); });
  if (anyTab) SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return {r.left, r.top, std::max(0L, r.right - r.left), std::max(0L, r.bottom - r.top)};
}

// Rebuilds every tab. Each tab's lParam holds its index in pages_, because tab positions skip
// hidden sheets. With sheet 1 hidden, tabs 0 and 1 carry indexes 0 and 2.
void PageControl::UpdateTabs() {
  SendMessageW(Handle(), TCM_DELETEALLITEMS, 0, 0);
  int tab = 0, selected = -1;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i]->TabVisible()) continue;
    std::wstring text = Widen(pages_[i]->Caption());
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text.data();
    item.lParam = static_cast<LPARAM>(i);
    SendMessageW(Handle(), TCM_INSERTITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    if (pages_[i] == active_) selected = tab;
    ++tab;
  }
  // selected stays -1 when the active sheet's tab is hidden, which leaves no tab selected.
  SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
  // Resizing is needed because the tab row may have appeared or vanished.
  Resize();
}

void PageControl::Resize() {
  const Bounds r = DisplayRect();
  // HWND_TOP puts the active sheet above the other sheets in the display area.
  if (active_) SetWindowPos(active_->Handle(), HWND_TOP, r.left, r.top, r.width, r.height, SWP_NOACTIVATE);
  Control::Resize();
}

void PageControl::SetActivePage(TabSheet* page) {
  // Ignores a repeat of the current page and a sheet of another control. The old sheet is hidden
  // and gets OnHide before the tabs are rebuilt; UpdateTabs then sizes the new sheet before it is
  // shown.
  if (page == active_ || (page && page->Pages() != this)) return;
  TabSheet* old = active_;
  active_ = page;
  if (old) {
    old->SetVisible(false);
    if (old->OnHide) old->OnHide();
  }
  UpdateTabs();
  if (page) {
    page->SetVisible(true);
    if (page->OnShow) page->OnShow();
  }
}

bool PageControl::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TCN_SELCHANGE) {
    // The selected tab's lParam leads back to the sheet's index in pages_.
    const int tab = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (tab >= 0 && SendMessageW(Handle(), TCM_GETITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item))) {
      SetActivePage(Pages(static_cast<int>(item.lParam)));
      if (OnChange) OnChange();
    }
    result = 0;
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

// The first sheet added becomes active; later ones only add a tab.
void PageControl::Added(TabSheet& page) {
  pages_.push_back(&page);
  if (!active_)
    SetActivePage(&page);
  else
    UpdateTabs();
}

void PageControl::Removed(TabSheet& page) {
  std::erase(pages_, &page);
  // Removing the active sheet leaves no sheet active; no other sheet is chosen.
  if (active_ == &page) active_ = nullptr;
  if (Handle()) UpdateTabs();
}

TabSheet::TabSheet(Component* owner, PageControl& pageControl) : Control(owner, &pageControl), pageControl_(&pageControl) {
  SetParentColor(true);
  CreateParams p;
  p.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // hidden until it becomes the active page
  p.exStyle = WS_EX_CONTROLPARENT;
  CreateWnd(p);
  pageControl_->Added(*this);
}

TabSheet::~TabSheet() {
  if (pageControl_) pageControl_->Removed(*this);
}

// The tab is rebuilt only while it is shown.
void TabSheet::SetCaption(const std::string& text) {
  Control::SetCaption(text);
  if (tabVisible_ && pageControl_) pageControl_->UpdateTabs();
}

void TabSheet::SetTabVisible(bool on) {
  if (tabVisible_ == on) return;
  tabVisible_ = on;
  if (pageControl_) pageControl_->UpdateTabs();
}

int TabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  for (int i = 0; i < pageControl_->PageCount(); ++i)
    if (pageControl_->Pages(i) == this) return i;
  return -1;
}

}  // namespace kit::forms
