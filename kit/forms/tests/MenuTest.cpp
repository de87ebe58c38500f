// Pop-up menus from tables: structure, the state the menu shows, and the one command dispatch.
#include "kit/forms/Form.h"
#include "kit/forms/Menu.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace kit::forms;

namespace {

// The ids count up from 101, so cmSave is 102 and so on up to cmSlideShow at 106.
enum Command { cmOpen = 101, cmSave, cmCrop, cmNoBound, cm4x6, cmSlideShow };

// Each row gives a nesting level, a command id, a name and a caption. Level-1 rows become the
// submenu of the level-0 row above them, here "mkTrim". Command 0 marks the separator and the
// submenu head, and a "-" caption makes a line. In all there are six top-level items and eight
// items.
const MenuEntry kPhotoMenu[] = {
    {0, cmOpen, "mkOpen", "&Open Folder...\tCtrl+O"},
    {0, cmSave, "mkSave", "&Save"},
    {0, 0, "N1", "-"},
    {0, cmCrop, "mkCrop", "Crop"},
    {0, 0, "mkTrim", "Trim ratio"},
    {1, cmNoBound, "mkNoBound", "None"},
    {1, cm4x6, "mk4x6", "4 x 6"},
    {0, cmSlideShow, "mkSlideShow", "Slide show"},
};

// Reads an item's caption by position into a zeroed 128-character buffer and turns it into a
// narrow string.
std::string ItemText(HMENU menu, int pos) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(pos), text, 128, MF_BYPOSITION);
  return kit::Narrow(text);
}

// FindItem looks items up by name and returns nullptr for an unknown one. Item looks them up by
// command id and throws std::out_of_range for an unknown id.
TEST(Menu, TableGivesItemsSubmenusAndNames) {
  Form form(nullptr);
  PopupMenu menu(&form, kPhotoMenu);
  ASSERT_EQ(menu.Items().size(), 6u);
  MenuItem* trim = menu.FindItem("mkTrim");
  ASSERT_NE(trim, nullptr);
  ASSERT_EQ(trim->Items().size(), 2u);
  EXPECT_EQ(trim->Items()[1], &menu.Item(cm4x6));
  EXPECT_TRUE(menu.FindItem("N1")->IsLine());
  EXPECT_EQ(menu.FindItem("nothing"), nullptr);
  EXPECT_THROW(menu.Item(999), std::out_of_range);
  // The items belong to the form's component tree, so a walk over the form reaches them.
  int items = 0;
  // The walk reaches submenu children too, so it counts all eight table rows.
  ForEachComponent(form, [&](Component& c) { items += dynamic_cast<MenuItem*>(&c) != nullptr; });
  EXPECT_EQ(items, 8);
}

// A row may go at most one level deeper than the row before it. A jump from level 0 to 2, or a
// first row at level 1, is refused with std::invalid_argument.
TEST(Menu, ATableWithoutTheSubmenuItNamesIsRefused) {
  const MenuEntry broken[] = {{0, cmOpen, "mkOpen", "Open"}, {2, cmSave, "mkSave", "Save"}};
  const MenuEntry orphan[] = {{1, cmOpen, "mkOpen", "Open"}};
  EXPECT_THROW(PopupMenu(nullptr, broken), std::invalid_argument);
  EXPECT_THROW(PopupMenu(nullptr, orphan), std::invalid_argument);
}

TEST(Menu, TheShownMenuFollowsTheItemsState) {
  PopupMenu menu(nullptr, kPhotoMenu);
  menu.Item(cmSave).SetEnabled(false);
  menu.Item(cmCrop).SetChecked(true);
  menu.Item(cmNoBound).SetRadioItem(true);
  menu.Item(cmNoBound).SetChecked(true);
  menu.Item(cmSlideShow).SetVisible(false);
  // Build makes a native menu from the current item state. The caller owns the handle and destroys
  // it at the end.
  HMENU shown = menu.Build();
  ASSERT_EQ(GetMenuItemCount(shown), 5);  // the hidden item is left out
  EXPECT_EQ(ItemText(shown, 0), "&Open Folder...\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(shown, 0), static_cast<UINT>(cmOpen));
  EXPECT_TRUE(GetMenuState(shown, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(shown, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(shown, 3, MF_BYPOSITION) & MF_CHECKED);
  HMENU trim = GetSubMenu(shown, 4);
  ASSERT_NE(trim, nullptr);
  // The radio-check look of a submenu item can only be read through MENUITEMINFOW with MIIM_FTYPE
  // and MIIM_STATE.
  MENUITEMINFOW mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_FTYPE | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfoW(trim, 0, TRUE, &mi));
  EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
  EXPECT_TRUE(mi.fState & MFS_CHECKED);
  DestroyMenu(shown);
}

// Popup runs OnPopup first, so the caption change there is in place before the menu appears. Popup
// returns only after the menu closes, which is why the keys are posted ahead of the call.
TEST(Menu, PopupRunsTheEnablingFirstAndDispatchesTheChosenCommandOnce) {
  Form form(nullptr);
  form.Show();
  PopupMenu menu(&form, kPhotoMenu);
  std::vector<int> commands;
  int popups = 0;
  menu.OnPopup = [&] {
    ++popups;
    menu.Item(cmOpen).SetCaption("Open");
  };
  menu.OnCommand = [&](int command) { commands.push_back(command); };
  // The menu's own loop takes the thread's keys: move onto the first item and choose it.
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_RETURN, 1);
  menu.Popup(form.Left() + 20, form.Top() + 20);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(commands, (std::vector<int>{cmOpen}));

  // Escape closes the menu without a command, but OnPopup still runs for this second popup.
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  menu.Popup(form.Left() + 20, form.Top() + 20);
  EXPECT_EQ(popups, 2);
  EXPECT_EQ(commands.size(), 1u);  // closed without a choice
}

}  // namespace
