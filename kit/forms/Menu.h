// Pop-up menus made from tables: items are components (so a form walk reaches their captions), their
// state is set by the form's enabling handler when the menu pops up, and a chosen item goes to one
// command dispatch.
#pragma once

#include "kit/forms/Component.h"

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit::forms {

// One line of a menu table: its depth (0 for the menu's own items, 1 for the items of the submenu
// above it...), the command id it dispatches (0 for a submenu or a separator), its component name
// and its caption ("-" for a separator line; "\t" separates a shortcut text shown on the right).
struct MenuEntry {
  int level;
  int command;
  const char* name;
  const char* caption;
};

class MenuItem : public Component {
 public:
  MenuItem(Component* owner, int command, std::string caption);
  std::vector<TextProperty> TextProperties() override;

  int Command() const noexcept { return command_; }
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Hint() const noexcept { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool on) noexcept { enabled_ = on; }
  bool Checked() const noexcept { return checked_; }
  void SetChecked(bool on) noexcept { checked_ = on; }
  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool on) noexcept { visible_ = on; }
  // A checked radio item shows a dot instead of a tick.
  bool RadioItem() const noexcept { return radioItem_; }
  void SetRadioItem(bool on) noexcept { radioItem_ = on; }
  bool IsLine() const noexcept { return caption_ == "-"; }
  // The items of the submenu this item opens (empty for a plain item).
  const std::vector<MenuItem*>& Items() const noexcept { return items_; }
  MenuItem& Add(int command, std::string caption);

 private:
  friend class PopupMenu;
  int command_;
  std::string caption_, hint_;
  bool enabled_ = true, checked_ = false, visible_ = true, radioItem_ = false;
  std::vector<MenuItem*> items_;
};

class PopupMenu : public Component {
 public:
  PopupMenu(Component* owner, std::span<const MenuEntry> entries = {});

  const std::vector<MenuItem*>& Items() const noexcept { return items_; }
  MenuItem& Add(int command, std::string caption);
  // The item of a command, searched through the submenus; throws std::out_of_range when none has it.
  MenuItem& Item(int command);
  // The item of a component name; null when none has it.
  MenuItem* FindItem(std::string_view name);

  // Shows the menu at a screen point: OnPopup first (the enabling rules), then the menu; a chosen
  // item's command goes to OnCommand after the menu has closed.
  void Popup(int x, int y);
  // The menu as it would show now, built afresh from the items; the caller destroys it.
  HMENU Build() const;

  std::function<void()> OnPopup;
  std::function<void(int command)> OnCommand;

 private:
  std::vector<MenuItem*> items_;
};

}  // namespace kit::forms
