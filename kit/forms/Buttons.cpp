// Push buttons, check boxes, radio buttons, group boxes and radio groups.
#include "kit/forms/Buttons.h"

#include "kit/forms/Form.h"

namespace kit::forms {

namespace {

// The parent's HandleMessage passes a button's WM_COMMAND on to that button's Notification. The
// high word of wParam carries the notification code, and BN_CLICKED is the one sent for a click or
// for Space on a focused button.
bool IsClicked(UINT msg, WPARAM wp) { return msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED; }

}  // namespace

Button::Button(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.className = L"BUTTON";
  p.style |= WS_TABSTOP | BS_PUSHBUTTON;
  p.bounds = {0, 0, 75, 25};
  CreateWnd(p);
}

void Button::SetDefault(bool on) {
  default_ = on;
  // Passing TRUE to BM_SETSTYLE makes the system redraw the button, so the default-button frame
  // appears or disappears at once. default_ only records the choice for Default().
  SendMessageW(Handle(), BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void Button::Click() {
  // The form takes the modal result before OnClick runs, so OnClick can still change it. A button
  // with no Form at the top of its parent chain only runs OnClick.
  if (modalResult_ != mrNone)
    if (Form* form = ParentForm()) form->SetModalResult(modalResult_);
  Control::Click();
}

bool Button::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (IsClicked(msg, wp)) {
    // Returning true makes the parent return 0 from WM_COMMAND at once, without passing it to its
    // own default procedure.
    Click();
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

CheckableButton::CheckableButton(Component* owner, Control* parent, DWORD buttonStyle, int width)
    : Control(owner, parent) {
  // Check boxes and radio buttons paint their background through the WM_CTLCOLOR notifications.
  // With the parent's colour, Control::Notification hands them the brush of the surface they sit
  // on.
  SetParentColor(true);
  CreateParams p;
  p.className = L"BUTTON";
  p.style |= WS_TABSTOP | buttonStyle;
  // Only the width depends on the kind of button: 97 for check boxes and 113 for radio buttons.
  // Every kind is 17 high.
  p.bounds = {0, 0, width, 17};
  CreateWnd(p);
}

// A third, indeterminate state also counts as unchecked.
bool CheckableButton::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckableButton::ShowChecked(bool checked) {
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

CheckBox::CheckBox(Component* owner, Control* parent) : CheckableButton(owner, parent, BS_AUTOCHECKBOX, 97) {}

void CheckBox::SetChecked(bool checked) {
  // Setting the current state again changes nothing and runs no OnClick.
  if (Checked() == checked) return;
  ShowChecked(checked);
  // With BS_AUTOCHECKBOX the system flips the state itself on a user click before BN_CLICKED
  // arrives. That is why Notification only calls Click, while this method must call ShowChecked
  // itself.
  Click();
}

bool CheckBox::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (IsClicked(msg, wp)) {
    Click();
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

// BS_RADIOBUTTON is not an automatic style, so a click does not change the state by itself.
// SetChecked does the checking and the exclusion of the siblings.
RadioButton::RadioButton(Component* owner, Control* parent) : CheckableButton(owner, parent, BS_RADIOBUTTON, 113) {}

void RadioButton::SetChecked(bool checked) {
  if (Checked() == checked) return;
  ShowChecked(checked);
  // Unchecking leaves the siblings alone and runs no OnClick.
  if (!checked) return;
  // Siblings are found among the parent's child controls by type. They are unchecked through
  // ShowChecked, so their own OnClick does not run. A radio button with no parent only checks
  // itself.
  if (Control* parent = Parent())
    for (Control* sibling : parent->Controls())
      if (auto* r = dynamic_cast<RadioButton*>(sibling); r && r != this) r->ShowChecked(false);
  Click();
}

bool RadioButton::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (IsClicked(msg, wp)) {
    // If the button is already checked, SetChecked returns at once, so a repeated click runs no
    // OnClick.
    SetChecked(true);
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

GroupBox::GroupBox(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.className = L"BUTTON";
  // WS_CLIPCHILDREN keeps the frame's painting off the child controls. WS_EX_CONTROLPARENT lets
  // dialog navigation step into the box's children.
  p.style |= BS_GROUPBOX | WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.bounds = {0, 0, 185, 105};
  CreateWnd(p);
}

Bounds GroupBox::AlignRect() const {
  // Below the caption line and inside the frame.
  Bounds r = Control::AlignRect();
  // For a 185 by 105 client area the result is {2, 15, 181, 88}. The std::max calls keep a very
  // small box from giving a negative size.
  return {r.left + 2, r.top + 15, std::max(0, r.width - 4), std::max(0, r.height - 17)};
}

RadioGroup::RadioGroup(Component* owner, Control* parent) : GroupBox(owner, parent) {}

void RadioGroup::SetItems(const std::vector<std::string>& items) {
  // The checked index is taken before the old buttons go, then reapplied by position. For example,
  // index 2 with a new list of two items leaves nothing checked.
  const int kept = ItemIndex();
  // The buttons were made by Create with the group as owner, so Destroy frees them.
  for (RadioButton* b : buttons_) Destroy(*b);
  buttons_.clear();
  items_ = items;
  for (size_t i = 0; i < items_.size(); ++i) {
    RadioButton& b = Create<RadioButton>(this);
    b.SetCaption(items_[i]);
    // The group's OnClick is read when the click happens, so a handler assigned after SetItems
    // still runs.
    b.OnClick = [this] {
      if (OnClick) OnClick();
    };
    buttons_.push_back(&b);
  }
  // BM_SETCHECK goes straight to the window, so restoring the checked item runs no OnClick.
  if (kept >= 0 && kept < static_cast<int>(buttons_.size())) SendMessageW(buttons_[kept]->Handle(), BM_SETCHECK, BST_CHECKED, 0);
  Arrange();
}

void RadioGroup::SetColumns(int columns) {
  // Arrange divides by columns_, so values below 1 become 1.
  columns_ = std::max(1, columns);
  Arrange();
}

int RadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->Checked()) return static_cast<int>(i);
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  // Asking for the index that is already checked, -1 included, changes nothing.
  if (index == ItemIndex()) return;
  if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    // SetChecked unchecks the other buttons and runs the button's OnClick, which calls the
    // group's.
    buttons_[index]->SetChecked(true);
    return;
  }
  // Any index out of range, such as -1 or 5 with three items, clears every button and runs OnClick
  // once.
  for (RadioButton* b : buttons_) SendMessageW(b->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
  if (OnClick) OnClick();
}

void RadioGroup::Resize() {
  // The buttons are laid out before GroupBox::Resize runs OnResize, so the handler sees them in
  // their new place.
  Arrange();
  GroupBox::Resize();
}

void RadioGroup::Arrange() {
  if (buttons_.empty()) return;
  const Bounds area = AlignRect();
  const int n = static_cast<int>(buttons_.size());
  // Items fill the columns from top to bottom: item i goes to column i / rows and row i % rows.
  // With 5 items in 2 columns, rows is 3 and item 3 lands at column 1, row 0.
  const int rows = (n + columns_ - 1) / columns_;
  const int colWidth = (area.width - 8) / columns_;
  // Each 17-high button is centred in its row. With an area 88 high and 3 rows, rowHeight is 29
  // and each button sits 6 below the top of its row.
  const int rowHeight = std::max(17, area.height / rows);
  for (int i = 0; i < n; ++i)
    buttons_[i]->SetBounds(area.left + 6 + (i / rows) * colWidth, area.top + (i % rows) * rowHeight + (rowHeight - 17) / 2,
                           colWidth - 4, 17);
}

}  // namespace kit::forms
