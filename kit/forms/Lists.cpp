// List boxes and combo boxes.
#include "kit/forms/Lists.h"

#include "kit/text/Utf.h"

#include <windowsx.h>

namespace kit::forms {

namespace {

// Each table lists the same operations in the same order, with the list box or combo box message
// for each, so one ListItems serves both controls.
const ListItems::Messages kListBoxMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                           LB_GETCOUNT,  LB_GETTEXT,      LB_GETTEXTLEN,   LB_GETCURSEL,
                                           LB_SETCURSEL, LB_FINDSTRINGEXACT};
const ListItems::Messages kComboBoxMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                            CB_GETCOUNT,  CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_GETCURSEL,
                                            CB_SETCURSEL, CB_FINDSTRINGEXACT};

}  // namespace

int ListItems::Count() const { return static_cast<int>(Send(m_.count, 0, 0)); }

std::string ListItems::Item(int index) const {
  // A bad index returns a negative length, which yields an empty string.
  const LRESULT length = Send(m_.textLength, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // One extra character leaves room for the terminator the control writes.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = Send(m_.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // Trims to the count actually copied; a negative result leaves the string empty.
  text.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return Narrow(text);
}

std::vector<std::string> ListItems::Items() const {
  std::vector<std::string> items;
  const int n = Count();
  items.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) items.push_back(Item(i));
  return items;
}

void ListItems::SetItems(const std::vector<std::string>& items) {
  // Redraw is suspended while the list is rebuilt item by item, then the whole control is
  // invalidated once.
  SendMessageW(owner_.Handle(), WM_SETREDRAW, FALSE, 0);
  Clear();
  for (const std::string& item : items) Add(item);
  SendMessageW(owner_.Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(owner_.Handle(), nullptr, TRUE);
}

int ListItems::Add(const std::string& item) {
  // The widened temporary lives until Send returns, so the pointer stays valid during the message.
  return static_cast<int>(Send(m_.add, 0, reinterpret_cast<LPARAM>(Widen(item).c_str())));
}

void ListItems::Insert(int index, const std::string& item) {
  Send(m_.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

void ListItems::SetItem(int index, const std::string& item) {
  // Replacing an item means deleting and reinserting it, which drops its selection. The selection
  // is put back when it was on that index.
  const int selected = ItemIndex();
  Delete(index);
  Insert(index, item);
  if (selected == index) SetItemIndex(index);
}

void ListItems::Delete(int index) { Send(m_.remove, static_cast<WPARAM>(index), 0); }

void ListItems::Clear() { Send(m_.reset, 0, 0); }

int ListItems::IndexOf(const std::string& text) const {
  // A start index of -1 searches the whole list from the beginning.
  const LRESULT i = Send(m_.findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(Widen(text).c_str()));
  return i < 0 ? -1 : static_cast<int>(i);
}

int ListItems::ItemIndex() const {
  const LRESULT i = Send(m_.getSelection, 0, 0);
  // With no selection, the negative result is returned as -1.
  return i < 0 ? -1 : static_cast<int>(i);
}

void ListItems::SetItemIndex(int index) { Send(m_.setSelection, static_cast<WPARAM>(index), 0); }

ListBox::ListBox(Component* owner, Control* parent, ListBoxStyle style)
    : Control(owner, parent), ListItems(*this, kListBoxMessages) {
  CreateParams p;
  p.className = L"LISTBOX";
  // LBS_NOTIFY makes the list send the selection-change and double-click notifications handled in
  // Notification. LBS_NOINTEGRALHEIGHT keeps the height exactly as set.
  p.style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  // LBS_HASSTRINGS keeps the strings in an owner-drawn list, so Item can still read them when
  // drawing.
  if (style == lbOwnerDrawFixed) p.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  p.exStyle = WS_EX_CLIENTEDGE;
  p.bounds = {0, 0, 121, 97};
  CreateWnd(p);
}

int ListBox::TopIndex() const { return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)); }

void ListBox::SetTopIndex(int index) { SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(index), 0); }

int ListBox::ItemAtPos(int x, int y) const {
  const LRESULT r = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  if (HIWORD(r)) return -1;  // outside every item
  const int index = LOWORD(r);
  // Only an index within the current item count is returned.
  return index < Count() ? index : -1;
}

void ListBox::SetItemHeight(int height) {
  // A fixed-height list has one item height, set through index 0.
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, height);
  Invalidate();
}

bool ListBox::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND) {
    // Every WM_COMMAND is reported as handled, including codes other than these two.
    if (HIWORD(wp) == LBN_SELCHANGE) Click();
    if (HIWORD(wp) == LBN_DBLCLK) DblClick();
    return true;
  }
  if (msg == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    // The RECT is turned into left, top, width and height.
    const Bounds r{item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
                   item->rcItem.bottom - item->rcItem.top};
    const bool selected = item->itemState & ODS_SELECTED;
    Canvas canvas(item->hDC);
    canvas.Fill(r, selected ? clHighlight : GetColor());
    forms::Font f = GetFont();
    if (selected) f.color = clHighlightText;
    canvas.SetFont(f);
    // An itemID of -1 comes with an empty list; only the background is filled then.
    if (item->itemID != static_cast<UINT>(-1)) {
      const int index = static_cast<int>(item->itemID);
      if (OnDrawItem)
        OnDrawItem(index, canvas, r, selected);
      else
        canvas.WriteText({r.left + 2, r.top, r.width - 2, r.height}, Item(index), DT_SINGLELINE | DT_VCENTER);
    }
    // TRUE reports the item as drawn.
    result = TRUE;
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

ComboBox::ComboBox(Component* owner, Control* parent, ComboStyle style)
    : Control(owner, parent), ListItems(*this, kComboBoxMessages), style_(style) {
  CreateParams p;
  p.className = L"COMBOBOX";
  // The drop-down list style allows only choices from the list; the other style adds an edit field
  // that scrolls sideways.
  p.style |= WS_TABSTOP | WS_VSCROLL | (style == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL);
  p.bounds = WindowBounds({0, 0, 145, 21});
  CreateWnd(p);
}

bool ComboBox::DroppedDown() const { return SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

Bounds ComboBox::WindowBounds(const Bounds& wanted) const {
  // The window's height includes the open list; the system keeps the closed height by the font.
  Bounds b = wanted;
  // The window height adds room for the list: a closed height of 21 with a drop-down count of 8
  // gives 21 + 8 * 16 + 4 = 153.
  b.height = wanted.height + dropDownCount_ * 16 + 4;
  return b;
}

// Enter and Escape are claimed only while the list is open, so they act on the list. When it is
// closed, they stay free for the form's dialog keys.
bool ComboBox::WantsKey(WORD key) const { return (key == VK_RETURN || key == VK_ESCAPE) && DroppedDown(); }

bool ComboBox::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND) {
    // Both picking from the list and typing in the edit field raise OnChange.
    if (HIWORD(wp) == CBN_SELCHANGE || HIWORD(wp) == CBN_EDITCHANGE) {
      if (OnChange) OnChange();
    }
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

}  // namespace kit::forms
