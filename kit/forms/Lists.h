// List boxes and combo boxes: text items kept by the system control.
#pragma once

#include "kit/forms/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace kit::forms {

// The item operations both kinds of list share, over the messages of one of them.
class ListItems {
 public:
  struct Messages {
    UINT add, insert, remove, reset, count, text, textLength, getSelection, setSelection, findExact;
  };
  ListItems(const Control& owner, const Messages& messages) : owner_(owner), m_(messages) {}

  int Count() const;
  std::string Item(int index) const;
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  int Add(const std::string& item);
  void Insert(int index, const std::string& item);
  void SetItem(int index, const std::string& item);
  void Delete(int index);
  void Clear();
  // The first item equal to text, ignoring case as the system's lists do; -1 when none.
  int IndexOf(const std::string& text) const;
  int ItemIndex() const;
  void SetItemIndex(int index);

 private:
  LRESULT Send(UINT msg, WPARAM wp, LPARAM lp) const { return SendMessageW(owner_.Handle(), msg, wp, lp); }
  const Control& owner_;
  Messages m_;
};

enum ListBoxStyle { lbStandard, lbOwnerDrawFixed };

class ListBox : public Control, public ListItems {
 public:
  explicit ListBox(Component* owner, Control* parent = nullptr, ListBoxStyle style = lbStandard);
  int TopIndex() const;
  void SetTopIndex(int index);
  // The item under a client point; -1 when there is none.
  int ItemAtPos(int x, int y) const;
  void SetItemHeight(int height);

  // Draws one item of an owner-drawn list (the kit fills the rectangle first).
  std::function<void(int index, Canvas& canvas, const Bounds& rect, bool selected)> OnDrawItem;

 protected:
  // A new selection by the user runs OnClick; a double click OnDblClick.
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  const char* TextPropertyName() const override { return nullptr; }
  forms::Color DefaultColor() const override { return clWindow; }
};

enum ComboStyle { csDropDown, csDropDownList };

class ComboBox : public Control, public ListItems {
 public:
  explicit ComboBox(Component* owner, Control* parent = nullptr, ComboStyle style = csDropDown);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& text) { SetCaption(text); }
  // How many items the open list shows at most.
  void SetDropDownCount(int count) noexcept { dropDownCount_ = count; }
  bool DroppedDown() const;

  // The user chose an item or typed in the edit.
  std::function<void()> OnChange;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool WantsKey(WORD key) const override;
  Bounds WindowBounds(const Bounds& wanted) const override;
  const char* TextPropertyName() const override { return style_ == csDropDown ? "Text" : nullptr; }
  forms::Color DefaultColor() const override { return clWindow; }

 private:
  ComboStyle style_;
  int dropDownCount_ = 8;
};

}  // namespace kit::forms
