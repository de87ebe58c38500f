// When the main window's menu items are enabled and checked: recomputed from the window's state each
// time a menu pops up. Pure; the form applies the result to its menu items by name.
#pragma once

#include "kit/forms/Menu.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrune {

struct MenuContext {
  bool photoCurrent = false;     // a current photo is set
  bool viewHoldsPhoto = false;   // the view holds it (not empty after a failed, cancelled or cleared load)
  bool loading = false;
  bool unsavedChanges = false;
  bool deleteEnabled = false;    // the delete button
  int checkedCount = 0;
  int gridCount = 0;             // photos in the grid
  int aspectRatio = 0;           // the setting AspectRatioSetting: 0 free, 1 4x6, 2 5x7, 3 8x10
  bool cropDown = false, cropEnabled = false;
  bool redEyeDown = false, redEyeEnabled = false;
  bool quickFixEnabled = false;
  bool slideShowDown = false;    // the slide-show button
  bool slideShowRunning = false;
  bool fullScreenDown = false;   // the full-screen button
  bool folderHasPhotos = false;
  bool zoomInEnabled = false;    // the zoom-in button
};

struct MenuItemState {
  std::string name;              // the item's component name
  bool enabled = true;
  std::optional<bool> checked;   // unset: the rule leaves the check mark alone
};

std::vector<MenuItemState> FileMenuRules(const MenuContext& c);
std::vector<MenuItemState> EditMenuRules(const MenuContext& c);
std::vector<MenuItemState> ViewMenuRules(const MenuContext& c);
// Also sets the items of the crop button's proportions menu, which follow the same setting.
std::vector<MenuItemState> PhotoMenuRules(const MenuContext& c);

// Sets the items of a menu (and of any other menu given) that the states name.
void ApplyMenuRules(const std::vector<MenuItemState>& states, std::initializer_list<kit::forms::PopupMenu*> menus);

}  // namespace kestrune
