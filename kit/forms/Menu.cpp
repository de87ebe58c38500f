// Pop-up menus from tables.
#include "kit/forms/Menu.h"

#include "kit/forms/Application.h"
#include "kit/forms/Control.h"
#include "kit/forms/Form.h"
#include "kit/text/Utf.h"

#include <stdexcept>

namespace kit::forms {

namespace {

// Searches depth first, checking each item before the items of its submenu, so the first match in
// table order wins. Separators and submenu heads carry command 0, so a search for 0 can return one
// of them.
MenuItem* FindCommand(const std::vector<MenuItem*>& items, int command) {
  for (MenuItem* item : items) {
    if (item->Command() == command) return item;
    if (MenuItem* inner = FindCommand(item->Items(), command)) return inner;
  }
  return nullptr;
}

// Uses the same depth-first order as FindCommand, so a name that appears twice gives the first one
// in table order.
MenuItem* FindName(const std::vector<MenuItem*>& items, std::string_view name) {
  for (MenuItem* item : items) {
    if (item->Name() == name) return item;
    if (MenuItem* inner = FindName(item->Items(), name)) return inner;
  }
  return nullptr;
}

// Builds the native items recursively, one submenu per item that has children. A hidden item is
// skipped together with its whole submenu.
void Append(HMENU menu, const std::vector<MenuItem*>& items) {
  for (const MenuItem* item : items) {
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // The string must outlive InsertMenuItemW, because dwTypeData points into its buffer.
    std::wstring text = Widen(item->Caption());
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
    mi.fType = MFT_STRING | (item->RadioItem() ? MFT_RADIOCHECK : 0);
    mi.fState = (item->Enabled() ? MFS_ENABLED : MFS_GRAYED) | (item->Checked() ? MFS_CHECKED : 0);
    mi.dwTypeData = text.data();
    mi.wID = static_cast<UINT>(item->Command());
    if (!item->Items().empty()) {
      mi.fMask |= MIIM_SUBMENU;
      // A fresh submenu is made on every build. Once inserted, it belongs to the parent menu, and
      // DestroyMenu on the top menu destroys it too.
      mi.hSubMenu = CreatePopupMenu();
      Append(mi.hSubMenu, item->Items());
    }
    // Inserting by position at the current count appends, which keeps the table order.
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &mi);
  }
}

}  // namespace

MenuItem::MenuItem(Component* owner, int command, std::string caption)
    : Component(owner), command_(command), caption_(std::move(caption)) {}

// Adds Caption and Hint to the base properties. Their setters write straight into the fields.
std::vector<TextProperty> MenuItem::TextProperties() {
  std::vector<TextProperty> props = Component::TextProperties();
  props.push_back({"Caption", caption_, [this](const std::string& v) { caption_ = v; }});
  props.push_back({"Hint", hint_, [this](const std::string& v) { hint_ = v; }});
  return props;
}

MenuItem& MenuItem::Add(int command, std::string caption) {
  MenuItem& item = Create<MenuItem>(command, std::move(caption));
  items_.push_back(&item);
  return item;
}

// last[d] is the latest item at depth d. For levels 0,1,1,0 the list goes [A], [A,B], [A,C], [D].
// A following level-2 entry would then throw, because only depth 0 exists.
PopupMenu::PopupMenu(Component* owner, std::span<const MenuEntry> entries) : Component(owner) {
  std::vector<MenuItem*> last;  // the last item made at each depth
  for (const MenuEntry& e : entries) {
    if (e.level < 0 || e.level > static_cast<int>(last.size()) || (e.level > 0 && !last[e.level - 1]))
      throw std::invalid_argument(std::string("menu table: no submenu above ") + e.name);
    MenuItem& item = e.level == 0 ? Add(e.command, e.caption) : last[e.level - 1]->Add(e.command, e.caption);
    item.SetName(e.name);
    // Dropping the deeper entries keeps a later child from attaching to an item below an earlier
    // sibling.
    last.resize(e.level);
    last.push_back(&item);
  }
}

MenuItem& PopupMenu::Add(int command, std::string caption) {
  MenuItem& item = Create<MenuItem>(command, std::move(caption));
  items_.push_back(&item);
  return item;
}

MenuItem& PopupMenu::Item(int command) {
  if (MenuItem* item = FindCommand(items_, command)) return *item;
  throw std::out_of_range("menu: no item for command " + std::to_string(command));
}

MenuItem* PopupMenu::FindItem(std::string_view name) { return FindName(items_, name); }

// The menu is rebuilt from the items each time, so it shows their current enabled, checked and
// visible state.
HMENU PopupMenu::Build() const {
  HMENU menu = CreatePopupMenu();
  Append(menu, items_);
  return menu;
}

// OnPopup runs before Build, so state it changes shows in this menu.
void PopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup();
  HWND owner = nullptr;
  // The owner window is the owner control's form, else the main form, else whatever window is
  // active.
  if (Control* c = Owner() ? Owner()->AsControl() : nullptr)
    if (Form* f = c->ParentForm()) owner = f->Handle();
  if (!owner && App().MainForm()) owner = App().MainForm()->Handle();
  if (!owner) owner = GetActiveWindow();
  HMENU menu = Build();
  // TPM_RETURNCMD returns the chosen id, or 0 when nothing was chosen. TPM_NONOTIFY keeps the
  // owner from getting WM_COMMAND, so OnCommand is the only dispatch.
  const UINT command = static_cast<UINT>(TrackPopupMenuEx(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, owner, nullptr));
  DestroyMenu(menu);
  if (command && OnCommand) OnCommand(static_cast<int>(command));
}

}  // namespace kit::forms
