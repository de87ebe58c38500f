// Push buttons, check boxes, radio buttons, group boxes and radio groups (the system's BUTTON class).
#pragma once

#include "kit/forms/Control.h"

#include <string>
#include <vector>

namespace kit::forms {

class Button : public Control {
 public:
  explicit Button(Component* owner, Control* parent = nullptr);
  // The default button takes Enter, the cancel button Escape, from any control of the form that does
  // not take the key itself.
  bool Default() const noexcept { return default_; }
  void SetDefault(bool on);
  bool Cancel() const noexcept { return cancel_; }
  void SetCancel(bool on) noexcept { cancel_ = on; }
  int ModalResult() const noexcept { return modalResult_; }
  void SetModalResult(int result) noexcept { modalResult_ = result; }
  // Gives the form the button's modal result (when not mrNone), then runs OnClick.
  void Click() override;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

// What check boxes and radio buttons share: a checked state shown by the system button.
class CheckableButton : public Control {
 public:
  bool Checked() const;

 protected:
  CheckableButton(Component* owner, Control* parent, DWORD buttonStyle, int width);
  void ShowChecked(bool checked);
};

class CheckBox : public CheckableButton {
 public:
  explicit CheckBox(Component* owner, Control* parent = nullptr);
  // A change of state runs OnClick, as a click by the user does.
  void SetChecked(bool checked);

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

// Radio buttons with the same parent exclude each other.
class RadioButton : public CheckableButton {
 public:
  explicit RadioButton(Component* owner, Control* parent = nullptr);
  // Checking unchecks the siblings and runs OnClick; a click on the checked button changes nothing.
  void SetChecked(bool checked);

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

class GroupBox : public Control {
 public:
  explicit GroupBox(Component* owner, Control* parent = nullptr);

 protected:
  Bounds AlignRect() const override;
};

// A group box of radio buttons made from a list of item texts, laid out in columns.
class RadioGroup : public GroupBox {
 public:
  explicit RadioGroup(Component* owner, Control* parent = nullptr);
  const std::vector<std::string>& Items() const noexcept { return items_; }
  void SetItems(const std::vector<std::string>& items);
  void SetColumns(int columns);
  // -1 when no item is chosen. A change runs OnClick.
  int ItemIndex() const;
  void SetItemIndex(int index);

 protected:
  void Resize() override;

 private:
  void Arrange();
  std::vector<std::string> items_;
  std::vector<RadioButton*> buttons_;
  int columns_ = 1;
};

}  // namespace kit::forms
