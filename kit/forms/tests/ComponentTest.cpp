// Ownership of components, and the walk over a whole form that rewrites its published texts.
#include "kit/forms/Buttons.h"
#include "kit/forms/Component.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"
#include "kit/forms/Menu.h"
#include "kit/forms/PageControl.h"
#include "kit/forms/Panel.h"
#include "kit/text/Utf.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace kit::forms;

namespace {

struct Counted : Component {
  // alive_ refers to one counter shared by every instance, so the test can see each construction
  // and destruction.
  Counted(Component* owner, int& alive) : Component(owner), alive_(alive) { ++alive_; }
  ~Counted() override { --alive_; }
  int& alive_;
};

TEST(Component, OwnerFreesWhatItMadeAndKeepsCreationOrder) {
  int alive = 0;
  {
    Component root(nullptr);
    // member lives on the stack with root as its owner; a and b are made by root. Components()
    // lists all three in the order they were registered.
    Counted member(&root, alive);
    Counted& a = root.Create<Counted>(alive);
    Counted& b = root.Create<Counted>(alive);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(root.Components(), (std::vector<Component*>{&member, &a, &b}));
    // a was made by root, so Destroy frees it and the count drops from 3 to 2.
    EXPECT_TRUE(root.Destroy(a));
    EXPECT_EQ(alive, 2);
    EXPECT_FALSE(root.Destroy(member));  // not made by the owner: only its scope frees it
    EXPECT_EQ(root.Components(), (std::vector<Component*>{&member, &b}));
  }
  // Leaving the scope frees b through root and member through its own scope, so the count returns
  // to 0.
  EXPECT_EQ(alive, 0);
}

TEST(Component, WalkSkipsWhatAVisitorFreed) {
  Component root(nullptr);
  Component& first = root.Create<Component>();
  Component& second = root.Create<Component>();
  first.SetName("first");
  second.SetName("second");
  std::vector<std::string> seen;
  ForEachComponent(root, [&](Component& c) {
    seen.push_back(c.Name());
    // second is destroyed while the walk is at first. The expected list {"", "first"} shows the
    // walk visits root (unnamed) and first, and skips the freed component.
    if (&c == &first) root.Destroy(second);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"", "first"}));
}

// A frame owns its own controls, as a frame class of a form does.
struct AddressFrame : Frame {
  explicit AddressFrame(Component* owner, Control* parent) : Frame(owner, parent) {}
  // The label is owned by the frame, not the form, so a walk over the form must descend through
  // the frame to reach it.
  Label lblStreet{this};
};

struct CaptionForm : Form {
  CaptionForm() : Form(nullptr) { SetCaption("#10"); }
  Panel pnlTop{this};
  Label lblHeading{this, &pnlTop};
  Edit edtName{this, &pnlTop};
  Label lblNotAnId{this};
  Label lblHashOnly{this};
  CheckBox chkAgree{this};
  PageControl pgcPages{this};
  TabSheet tabFirst{this, pgcPages};
  AddressFrame fraAddress{this, this};
  // The test reads mkOpen back as Item(1), mkDeep as Item(2), and mkMore only by name.
  const MenuEntry menu[3] = {{0, 1, "mkOpen", "#15"}, {0, 0, "mkMore", "#16"}, {1, 2, "mkDeep", "#17"}};
  // menu is declared before popMain, and members are built in declaration order, so the array
  // already exists when popMain's constructor receives it.
  PopupMenu popMain{this, menu};
};

// Replaces every text of the form "#" + digits by "text " + digits, as the program's resource lookup would.
void ReplaceIds(Component& root) {
  ForEachComponent(root, [](Component& c) {
    for (TextProperty& p : c.TextProperties()) {
      const std::string& v = p.value;
      // size() > 1 rejects a lone "#", and all_of rejects "#12a". The cast to unsigned char keeps
      // isdigit away from negative char values, which it does not accept.
      if (v.size() > 1 && v[0] == '#' &&
          std::all_of(v.begin() + 1, v.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        p.set("text " + v.substr(1));
    }
  });
}

TEST(Component, WalkRewritesEveryPublishedTextOfAWholeForm) {
  CaptionForm f;
  f.lblHeading.SetCaption("#11");
  f.lblHeading.SetHint("#12");
  f.edtName.SetText("#13");
  f.lblNotAnId.SetCaption("#12a");
  f.lblHashOnly.SetCaption("#");
  f.chkAgree.SetCaption("#18");
  f.tabFirst.SetCaption("#19");
  f.fraAddress.lblStreet.SetCaption("#14");

  // A single walk from the form has to reach panel children, an edit's text, a hint, the frame's
  // own label, the tab sheet and the popup menu items.
  ReplaceIds(f);

  EXPECT_EQ(f.Caption(), "text 10");
  EXPECT_EQ(f.lblHeading.Caption(), "text 11");
  EXPECT_EQ(f.lblHeading.Hint(), "text 12");
  EXPECT_EQ(f.edtName.Text(), "text 13");
  EXPECT_EQ(f.fraAddress.lblStreet.Caption(), "text 14");
  EXPECT_EQ(f.popMain.Item(1).Caption(), "text 15");
  EXPECT_EQ(f.popMain.FindItem("mkMore")->Caption(), "text 16");
  EXPECT_EQ(f.popMain.Item(2).Caption(), "text 17");
  EXPECT_EQ(f.chkAgree.Caption(), "text 18");
  // "#12a" and "#" fail the digits test and keep their text.
  EXPECT_EQ(f.lblNotAnId.Caption(), "#12a");
  EXPECT_EQ(f.lblHashOnly.Caption(), "#");
  // The tab shows the sheet's new caption.
  wchar_t tab[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = tab;
  item.cchTextMax = 64;
  // Reads tab 0 from the native tab control, which checks that the sheet's new caption reached the
  // window and not just the object.
  ASSERT_TRUE(SendMessageW(f.pgcPages.Handle(), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(kit::Narrow(tab), "text 19");
}

}  // namespace
