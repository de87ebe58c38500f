// Resource captions: "#" and a number in any published text of a form and of everything it owns.
#include "app/workspace/StringProperties.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"
#include "kit/forms/Menu.h"
#include "kit/forms/Panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit::forms;
using namespace kestrune;

namespace {

// A form whose texts hold resource captions at several depths, and texts that only look like them.
struct CaptionForm : Form {
  // Besides real resource captions on the form, a caption and a hint, these set look-alikes that
  // must survive: no digits, no number at all, an id the lookup lacks, digits without "#", and a
  // sign before the digits.
  CaptionForm() : Form(nullptr) {
    SetCaption("#16000");
    lblTitle.SetCaption("#1001");
    lblTitle.SetHint("#1004");
    lblWord.SetCaption("#abc");
    lblHash.SetCaption("#");
    lblUnknown.SetCaption("#99999");
    lblPlain.SetCaption("Plain 1001");
    lblSign.SetCaption("#+12");
  }
  // All the labels are owned by the form and sit on pnlOuter. The walk-order test expects their
  // ids in this declaration order.
  Panel pnlOuter{this};
  Label lblTitle{this, &pnlOuter};
  Label lblWord{this, &pnlOuter};
  Label lblHash{this, &pnlOuter};
  Label lblUnknown{this, &pnlOuter};
  Label lblPlain{this, &pnlOuter};
  Label lblSign{this, &pnlOuter};
  // mkInner is reached as an item owned by a menu item, two levels below the menu.
  static constexpr MenuEntry kMenu[] = {{0, 0, "mkSub", "#23104"}, {1, 1, "mkInner", "#23105"}};
  PopupMenu popMenu{this, kMenu};
};

// Returns text for the ids the tests use. Any other id gives an empty string, which
// LoadStringProperties treats as not found and so keeps the caption.
std::string Lookup(unsigned id) {
  switch (id) {
    case 16000: return "Kestrune";
    case 1001: return "Product";
    case 1004: return "Visit us";
    case 23104: return "Screen Saver";
    case 23105: return "Settings...";
    // If "#+12" were read as id 12, lblSign would become "twelve". The test checks that it does
    // not.
    case 12: return "twelve";
    default: return {};  // the library has no such string
  }
}

TEST(LoadStringProperties, ReplacesEveryResourceCaptionOfTheWholeForm) {
  CaptionForm form;
  LoadStringProperties(form, Lookup);
  EXPECT_EQ(form.Caption(), "Kestrune");
  EXPECT_EQ(form.lblTitle.Caption(), "Product");
  EXPECT_EQ(form.lblTitle.Hint(), "Visit us");
  EXPECT_EQ(form.popMenu.FindItem("mkSub")->Caption(), "Screen Saver");
  EXPECT_EQ(form.popMenu.FindItem("mkInner")->Caption(), "Settings...");  // owned by a menu item, two deep
}

TEST(LoadStringProperties, LeavesTextsThatAreNoResourceCaption) {
  CaptionForm form;
  LoadStringProperties(form, Lookup);
  EXPECT_EQ(form.lblWord.Caption(), "#abc");
  EXPECT_EQ(form.lblHash.Caption(), "#");
  EXPECT_EQ(form.lblUnknown.Caption(), "#99999");  // an empty lookup keeps the caption
  EXPECT_EQ(form.lblPlain.Caption(), "Plain 1001");
  EXPECT_EQ(form.lblSign.Caption(), "#+12");
}

TEST(LoadStringProperties, WalksTheOwnedComponentsDepthFirstInTheirOrder) {
  CaptionForm form;
  std::vector<unsigned> asked;
  LoadStringProperties(form, [&](unsigned id) {
    asked.push_back(id);
    return Lookup(id);
  });
  // Texts that are no resource caption never reach the lookup. 99999 is still asked even though it
  // yields nothing, after the form's caption and lblTitle's caption and hint, and before the
  // menu's two items.
  EXPECT_EQ(asked, (std::vector<unsigned>{16000, 1001, 1004, 99999, 23104, 23105}));
}

struct IdCase {
  const char* text;
  std::optional<unsigned> id;
};

class ResourceCaption : public ::testing::TestWithParam<IdCase> {};

TEST_P(ResourceCaption, IsAHashAndADecimalNumber) { EXPECT_EQ(ResourceCaptionId(GetParam().text), GetParam().id); }

// Only "#" followed by nothing but decimal digits counts. A space, a sign or a missing "#" rejects
// the text, and 12345678901, which exceeds the unsigned range, gives no id instead of a wrapped
// one.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceCaption,
                         ::testing::Values(IdCase{"#16000", 16000u}, IdCase{"#0", 0u}, IdCase{"#", std::nullopt},
                                           IdCase{"16000", std::nullopt}, IdCase{"#16 000", std::nullopt},
                                           IdCase{"#-1", std::nullopt}, IdCase{"#999999999", 999999999u},
                                           IdCase{"#12345678901", std::nullopt}));

}  // namespace
