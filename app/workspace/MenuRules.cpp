// The main window's menu enabling rules.
#include "app/workspace/MenuRules.h"

namespace kestrune {

// Turns a MenuContext into item names with an enabled state and, for some items, a checked state;
// ApplyMenuRules then writes them into the given popup menus. Items that no rule names keep
// whatever state they had.
std::vector<MenuItemState> FileMenuRules(const MenuContext& c) {
  // All file items go off during a load, and mksaveimage also needs unsaved changes.
  const bool photo = c.photoCurrent && !c.loading;
  return {{"mkFileInfo", photo}, {"mksaveas", photo}, {"mkPrint", photo}, {"mkRenamePhoto", photo},
          {"mkRenameFolder", photo}, {"mksaveimage", photo && c.unsavedChanges}};
}

std::vector<MenuItemState> EditMenuRules(const MenuContext& c) {
  return {{"mkUndo", c.unsavedChanges && !c.loading},
          {"mkClipboard", c.photoCurrent && c.viewHoldsPhoto && !c.loading},
          {"mkDelete", c.deleteEnabled && c.photoCurrent},
          {"mkDeselectall", c.checkedCount > 0},
          {"mkSelectAll", c.gridCount > 0}};
}

std::vector<MenuItemState> ViewMenuRules(const MenuContext& c) {
  const bool shows = c.folderHasPhotos;
  // The third value sets the check mark; entries without one leave the check as it is.
  return {{"mkSlideshow", shows, c.slideShowDown},
          {"mkmultishow", shows, c.slideShowDown},
          {"mkZoom", c.zoomInEnabled && c.viewHoldsPhoto && c.photoCurrent && !c.slideShowRunning},
          {"mkZoomOut", c.zoomInEnabled && c.viewHoldsPhoto && c.photoCurrent && !c.slideShowRunning},
          {"mkFullScreen", shows, c.fullScreenDown},
          {"mkWallpaper", c.photoCurrent}};
}

std::vector<MenuItemState> PhotoMenuRules(const MenuContext& c) {
  // The common condition: a current photo held in the view and no load running.
  const bool held = c.photoCurrent && c.viewHoldsPhoto && !c.loading;
  const bool crop = c.cropEnabled && held;
  std::vector<MenuItemState> s{{"mkRedeye", c.redEyeEnabled && held, c.redEyeDown},
                               {"mkCrop", crop, c.cropDown},
                               // The trim settings and the rotations follow the crop item.
                               {"mkRotate90", crop},
                               {"mkRotate270", crop},
                               {"mkQuickFix", c.quickFixEnabled && held},
                               {"mkChecked", c.checkedCount > 0},
                               {"mkTrim", crop}};
  const char* trim[] = {"mkTrimNoBounding", "mkTrim4x6PhotoRatio", "mkTrim5x7PhotoRatio", "mkTrim8x10PhotoRatio"};
  const char* bound[] = {"mkNoBound", "mk4x6", "mk5x7", "mk8x10"};
  // Each proportion index gets the same state in the trim submenu and the crop-ratio popup.
  // aspectRatio 2 checks mkTrim5x7PhotoRatio and mk5x7 and unchecks the other six; a value outside
  // 0 to 3 checks none.
  for (int i = 0; i < 4; ++i) {
    s.push_back({trim[i], crop, c.aspectRatio == i});
    s.push_back({bound[i], crop, c.aspectRatio == i});
  }
  return s;
}

// Applies every state to every listed menu, skipping a name that a menu lacks, so one list serves
// both the photo menu and the crop-ratio popup.
void ApplyMenuRules(const std::vector<MenuItemState>& states, std::initializer_list<kit::forms::PopupMenu*> menus) {
  for (const MenuItemState& s : states)
    for (kit::forms::PopupMenu* menu : menus)
      if (kit::forms::MenuItem* item = menu->FindItem(s.name)) {
        item->SetEnabled(s.enabled);
        if (s.checked) item->SetChecked(*s.checked);
      }
}

}  // namespace kestrune
