// A page control and its tab sheets. Sheets whose tab is hidden change only under program control; with
// every tab hidden (the wizards) the active sheet fills the whole control.
#pragma once

#include "kit/forms/Control.h"

#include <functional>
#include <vector>

namespace kit::forms {

class TabSheet;

class PageControl : public Control {
 public:
  explicit PageControl(Component* owner, Control* parent = nullptr);
  ~PageControl() override;
  int PageCount() const noexcept { return static_cast<int>(pages_.size()); }
  TabSheet* Pages(int index) const;
  TabSheet* ActivePage() const noexcept { return active_; }
  // Shows the sheet (its OnShow runs) and hides the previous one; OnChange does not run.
  void SetActivePage(TabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);

  // The user chose another tab.
  std::function<void()> OnChange;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void Resize() override;
  const char* TextPropertyName() const override { return nullptr; }

 private:
  friend class TabSheet;
  void Added(TabSheet& page);
  void Removed(TabSheet& page);
  void UpdateTabs();
  Bounds DisplayRect() const;

  std::vector<TabSheet*> pages_;
  TabSheet* active_ = nullptr;
};

class TabSheet : public Control {
 public:
  TabSheet(Component* owner, PageControl& pageControl);
  ~TabSheet() override;
  void SetCaption(const std::string& text) override;
  bool TabVisible() const noexcept { return tabVisible_; }
  void SetTabVisible(bool on);
  int PageIndex() const;
  // The page control the sheet belongs to; null once that is gone.
  PageControl* Pages() const noexcept { return pageControl_; }

  std::function<void()> OnShow, OnHide;

 private:
  friend class PageControl;
  PageControl* pageControl_;
  bool tabVisible_ = true;
};

}  // namespace kit::forms
