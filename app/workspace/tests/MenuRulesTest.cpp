// The main window's menu enabling rules: each item's state for the window states that decide it.
#include "app/workspace/MainMenus.h"
#include "app/workspace/MenuRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace kestrune;

namespace {

// A linear search that returns a copy of the first state with the name, or nullopt so the test can
// report an item that no rule gives.
std::optional<MenuItemState> Find(const std::vector<MenuItemState>& states, const std::string& name) {
  for (const MenuItemState& s : states)
    if (s.name == name) return s;
  return std::nullopt;
}

using Rules = std::vector<MenuItemState> (*)(const MenuContext&);

// When checked is empty the row does not compare the item's check, only whether it is enabled.
struct RuleCase {
  const char* what;
  Rules rules;
  const char* item;
  std::function<void(MenuContext&)> set;
  bool enabled;
  std::optional<bool> checked;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class MenuRule : public ::testing::TestWithParam<RuleCase> {};

// ASSERT stops the row when the item is missing, before s is dereferenced.
TEST_P(MenuRule, GivesTheItemItsState) {
  const RuleCase& c = GetParam();
  MenuContext context;
  c.set(context);
  const std::optional<MenuItemState> s = Find(c.rules(context), c.item);
  ASSERT_TRUE(s) << c.item;
  EXPECT_EQ(s->enabled, c.enabled) << c.what;
  if (c.checked) {
    EXPECT_EQ(s->checked, c.checked) << c.what;
  }
}

// Sets both a current photo and a view that holds it. "copy after a failed load" sets only the
// first, and copy then stays disabled.
void Photo(MenuContext& c) {
  c.photoCurrent = true;
  c.viewHoldsPhoto = true;
}

// Aspect-ratio setting 1 checks the 4x6 items, 2 the 5x7 ones and 3 the 8x10 ones. A check comes
// from the setting even when the item is disabled, as for mk8x10 with no photo. Rotation is
// disabled with crop, and loading or a running slide show disables items that a photo would
// enable.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuRule,
    ::testing::Values(
        RuleCase{"photo information with a photo", FileMenuRules, "mkFileInfo", Photo, true, {}},
        RuleCase{"photo information while loading", FileMenuRules, "mkFileInfo",
                 [](MenuContext& c) { Photo(c); c.loading = true; }, false, {}},
        RuleCase{"print without a photo", FileMenuRules, "mkPrint", [](MenuContext&) {}, false, {}},
        RuleCase{"save without changes", FileMenuRules, "mksaveimage", Photo, false, {}},
        RuleCase{"save with changes", FileMenuRules, "mksaveimage",
                 [](MenuContext& c) { Photo(c); c.unsavedChanges = true; }, true, {}},
        RuleCase{"undo with changes while loading", EditMenuRules, "mkUndo",
                 [](MenuContext& c) { c.unsavedChanges = true; c.loading = true; }, false, {}},
        RuleCase{"copy after a failed load", EditMenuRules, "mkClipboard",
                 [](MenuContext& c) { c.photoCurrent = true; }, false, {}},
        RuleCase{"copy of a photo the view holds", EditMenuRules, "mkClipboard", Photo, true, {}},
        RuleCase{"delete needs its button", EditMenuRules, "mkDelete", Photo, false, {}},
        RuleCase{"delete with its button and a photo", EditMenuRules, "mkDelete",
                 [](MenuContext& c) { Photo(c); c.deleteEnabled = true; }, true, {}},
        RuleCase{"deselect all without checked photos", EditMenuRules, "mkDeselectall",
                 [](MenuContext& c) { c.gridCount = 4; }, false, {}},
        RuleCase{"select all with photos", EditMenuRules, "mkSelectAll", [](MenuContext& c) { c.gridCount = 4; }, true, {}},
        RuleCase{"slide show checked by its button", ViewMenuRules, "mkSlideshow",
                 [](MenuContext& c) { c.slideShowDown = true; c.folderHasPhotos = true; }, true, true},
        RuleCase{"slide show in an empty folder", ViewMenuRules, "mkSlideshow", [](MenuContext&) {}, false, false},
        RuleCase{"zoom during a slide show", ViewMenuRules, "mkZoom",
                 [](MenuContext& c) { Photo(c); c.zoomInEnabled = true; c.slideShowRunning = true; }, false, {}},
        RuleCase{"zoom with a photo and its button", ViewMenuRules, "mkZoom",
                 [](MenuContext& c) { Photo(c); c.zoomInEnabled = true; }, true, {}},
        RuleCase{"full screen checked by its button", ViewMenuRules, "mkFullScreen",
                 [](MenuContext& c) { c.fullScreenDown = true; c.folderHasPhotos = true; }, true, true},
        RuleCase{"wallpaper needs a photo", ViewMenuRules, "mkWallpaper", [](MenuContext&) {}, false, {}},
        RuleCase{"crop checked while its button is down", PhotoMenuRules, "mkCrop",
                 [](MenuContext& c) { Photo(c); c.cropEnabled = true; c.cropDown = true; }, true, true},
        RuleCase{"rotation follows the crop item", PhotoMenuRules, "mkRotate90",
                 [](MenuContext& c) { Photo(c); c.cropEnabled = false; }, false, {}},
        RuleCase{"red eye while loading", PhotoMenuRules, "mkRedeye",
                 [](MenuContext& c) { Photo(c); c.redEyeEnabled = true; c.loading = true; }, false, {}},
        RuleCase{"quick fix with its button", PhotoMenuRules, "mkQuickFix",
                 [](MenuContext& c) { Photo(c); c.quickFixEnabled = true; }, true, {}},
        RuleCase{"checked photos submenu", PhotoMenuRules, "mkChecked", [](MenuContext& c) { c.checkedCount = 1; }, true, {}},
        RuleCase{"trim ratio 5x7 checked and following crop", PhotoMenuRules, "mkTrim5x7PhotoRatio",
                 [](MenuContext& c) { Photo(c); c.cropEnabled = true; c.aspectRatio = 2; }, true, true},
        RuleCase{"crop button's 8x10 item checked for setting 3", PhotoMenuRules, "mk8x10",
                 [](MenuContext& c) { c.aspectRatio = 3; }, false, true},
        RuleCase{"free proportions unchecked for setting 1", PhotoMenuRules, "mkNoBound",
                 [](MenuContext& c) { c.aspectRatio = 1; }, false, false}));

// Every rule names an item of the menu tables, so no rule is lost to a misspelt name.
TEST(MenuRules, EveryRuleNamesAnItemOfTheMenus) {
  // Builds every menu from its table under one owner, crop ratios included, so a name may come
  // from any menu.
  kit::forms::Component owner(nullptr);
  kit::forms::PopupMenu menus[] = {{&owner, FileMenuTable()}, {&owner, EditMenuTable()}, {&owner, ViewMenuTable()},
                                   {&owner, PhotoMenuTable()}, {&owner, CropRatioMenuTable()}};
  // Only the items the rules return for a default context are checked here.
  for (Rules rules : {FileMenuRules, EditMenuRules, ViewMenuRules, PhotoMenuRules})
    for (const MenuItemState& s : rules(MenuContext{})) {
      bool found = false;
      // FindItem's pointer converts to true when the item exists; once found, || skips the other
      // menus.
      for (kit::forms::PopupMenu& m : menus) found = found || m.FindItem(s.name);
      EXPECT_TRUE(found) << s.name;
    }
}

// Applying sets each item's enabled state but touches a check only where a rule gives one: Quick
// Fix keeps the check set beforehand. Setting 1 checks 4x6 in both menus and clears 5x7.
TEST(MenuRules, ApplyingSetsEnabledAndOnlyTheChecksARuleGives) {
  kit::forms::Component owner(nullptr);
  kit::forms::PopupMenu photo(&owner, PhotoMenuTable());
  kit::forms::PopupMenu ratio(&owner, CropRatioMenuTable());
  photo.FindItem("mkQuickFix")->SetChecked(true);
  MenuContext context;
  context.aspectRatio = 1;
  ApplyMenuRules(PhotoMenuRules(context), {&photo, &ratio});
  EXPECT_FALSE(photo.FindItem("mkCrop")->Enabled());
  EXPECT_TRUE(photo.FindItem("mkTrim4x6PhotoRatio")->Checked());
  EXPECT_TRUE(ratio.FindItem("mk4x6")->Checked());
  EXPECT_FALSE(ratio.FindItem("mk5x7")->Checked());
  EXPECT_TRUE(photo.FindItem("mkQuickFix")->Checked());  // no rule checks Quick Fix
}

}  // namespace
