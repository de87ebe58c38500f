// What a second start hands over and what the running copy makes of it: the packing limits, the checks
// of everything handed in, and the receiver window.
#include "app/workspace/HandOver.h"
#include "app/workspace/OneInstance.h"
#include "kit/forms/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrune;

namespace {

// Twelve arguments of 310 to 321 letters 'a' to 'l' go in. Only the first ten survive, and each
// long one is cut to 300, so index 9 is 300 'j's. The short UTF-8 path at index 1 must come back
// byte for byte.
TEST(HandOverPacking, KeepsTenArgumentsEachCutTo300Characters) {
  std::vector<std::string> arguments;
  for (int i = 0; i < 12; ++i) arguments.push_back(std::string(310 + i, static_cast<char>('a' + i)));
  arguments[1] = "C:\\Photos\\Br\xC3\xBC" "cke.jpg";  // UTF-8 stays whole
  const std::vector<std::uint8_t> packed = PackHandOver(arguments);
  const auto texts = UnpackHandOver(packed.data(), packed.size());
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->size(), 10u);
  EXPECT_EQ((*texts)[0], std::string(300, 'a'));
  EXPECT_EQ((*texts)[1], arguments[1]);
  EXPECT_EQ((*texts)[9], std::string(300, 'j'));
}

TEST(HandOverPacking, CutsOnACharacterAndNeverInsideOne) {
  // 299 letters, then a character outside the basic plane (two UTF-16 units) across the limit.
  const std::string text = std::string(299, 'x') + "\xF0\x9F\x93\xB7" + "tail";
  const std::vector<std::uint8_t> packed = PackHandOver({text});
  const auto texts = UnpackHandOver(packed.data(), packed.size());
  ASSERT_TRUE(texts);
  // The two-unit character would bring the text to 301 units, one over the limit. So it is dropped
  // whole along with everything after it, leaving the 299 letters.
  EXPECT_EQ((*texts)[0], std::string(299, 'x'));
}

TEST(HandOverPacking, NoArgumentsIsAnEmptyList) {
  // A null pointer with size 0 is accepted and means no arguments, unlike the malformed packets
  // below.
  const auto texts = UnpackHandOver(nullptr, 0);
  ASSERT_TRUE(texts);
  EXPECT_TRUE(texts->empty());
}

struct BadPacket {
  const char* what;
  std::string bytes;
};

void PrintTo(const BadPacket& c, std::ostream* os) { *os << c.what; }

class HandOverUnpacking : public ::testing::TestWithParam<BadPacket> {};

// Each case breaks one rule of the packet: a missing final zero, more than ten texts, a text over
// 300 characters, or bytes that are not valid UTF-8. Each must be refused rather than partly read.
TEST_P(HandOverUnpacking, RefusesWhatNoSecondStartSends) {
  const BadPacket& c = GetParam();
  EXPECT_FALSE(UnpackHandOver(c.bytes.data(), c.bytes.size())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverUnpacking,
    ::testing::Values(BadPacket{"no final zero", std::string("photo.jpg")},
                      BadPacket{"eleven texts", std::string(11 * 2, '\0').replace(0, 1, "a")},
                      BadPacket{"a text of 301 characters", std::string(301, 'x') + '\0'},
                      BadPacket{"text that is not UTF-8", std::string("\xC3\x28", 2) + '\0'}));

struct DecisionCase {
  const char* what;
  std::vector<std::string> parameters;
  HandOverAction action;
  std::string argument;
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.what; }

class HandOverDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(HandOverDecisions, ActOnlyOnWhatPassesItsCheck) {
  const DecisionCase& c = GetParam();
  // Only this one path counts as existing, so the decision never touches the disk.
  const auto exists = [](const std::string& path) { return path == "C:\\Photos\\sea.jpg"; };
  // The cases expect the camera switch in any case and the drive letter upper-cased. Anything but
  // a single letter after the colon gives Nothing, and /A and /P always give Nothing.
  const HandOverDecision d = DecideHandOver(c.parameters, exists);
  EXPECT_EQ(d.action, c.action) << c.what;
  EXPECT_EQ(d.argument, c.argument) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverDecisions,
    ::testing::Values(
        DecisionCase{"no argument changes nothing", {}, HandOverAction::Nothing, ""},
        DecisionCase{"an existing photo is shown", {"C:\\Photos\\sea.jpg"}, HandOverAction::ShowFile, "C:\\Photos\\sea.jpg"},
        DecisionCase{"a photo that does not exist is not", {"C:\\Photos\\gone.jpg"}, HandOverAction::Nothing, ""},
        DecisionCase{"a camera drive in any case", {"/USBSTG:e"}, HandOverAction::CameraDrive, "E"},
        DecisionCase{"a camera hand-over the parser would call the screen saver", {"/usbstg:K"},
                     HandOverAction::CameraDrive, "K"},
        DecisionCase{"a camera hand-over that names no drive letter", {"/usbstg:1"}, HandOverAction::Nothing, ""},
        DecisionCase{"a camera hand-over with more than a letter", {"/usbstg:E:\\..\\x"}, HandOverAction::Nothing, ""},
        DecisionCase{"the password change is never run for a second start", {"/A", "123"}, HandOverAction::Nothing, ""},
        DecisionCase{"a preview is no business of the running copy", {"/P", "123"}, HandOverAction::Nothing, ""},
        DecisionCase{"/C opens the screen-saver settings", {"/C"}, HandOverAction::ScreenSaverSettings, ""},
        DecisionCase{"/S runs the screen saver in the window", {"/S"}, HandOverAction::ScreenSaver, ""},
        DecisionCase{"/? opens the about box", {"/?"}, HandOverAction::AboutBox, ""}));

// The receiver takes a well-formed hand-over and runs the handler from the message loop, not inside
// the sender's SendMessage; anything else is refused.
TEST(TOneInstance, DeliversCheckedHandOversFromTheMessageLoop) {
  kit::forms::Component owner(nullptr);
  TOneInstance receiver(&owner, "KestruneReceiverTest");
  // The receiver window must exist before anything can be sent to it.
  ASSERT_TRUE(receiver.Receiver());
  std::vector<std::vector<std::string>> got;
  receiver.OnInstanceStarted = [&](const std::vector<std::string>& p) { got.push_back(p); };

  const std::vector<std::uint8_t> packed = PackHandOver({"/usbstg:E", "second"});
  COPYDATASTRUCT good{kHandOverTag, static_cast<DWORD>(packed.size()), const_cast<std::uint8_t*>(packed.data())};
  // The reply is TRUE while got is still empty, so an accepted hand-over is only queued and the
  // handler runs later.
  EXPECT_EQ(SendMessageW(receiver.Receiver(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&good)), TRUE);
  EXPECT_TRUE(got.empty());

  const std::string unterminated = "no zero";
  COPYDATASTRUCT bad{kHandOverTag, static_cast<DWORD>(unterminated.size()), const_cast<char*>(unterminated.data())};
  // A packet without its final zero is refused with FALSE, and so is the right packet under tag 7
  // instead of kHandOverTag.
  EXPECT_EQ(SendMessageW(receiver.Receiver(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&bad)), FALSE);
  COPYDATASTRUCT foreign{7, static_cast<DWORD>(packed.size()), const_cast<std::uint8_t*>(packed.data())};
  EXPECT_EQ(SendMessageW(receiver.Receiver(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&foreign)), FALSE);

  // Handling the queue runs the handler. Exactly one call arrives, because refused packets are
  // never queued.
  kit::forms::App().ProcessMessages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (std::vector<std::string>{"/usbstg:E", "second"}));
}

TEST(OneInstanceGuard, TheSecondMarkOfANameIsNotFirst) {
  // All three guards are alive at once. Only the second one with an already-marked name reports
  // not being first, while a different name is unaffected.
  OneInstanceGuard first("KestruneGuardTest");
  OneInstanceGuard second("KestruneGuardTest");
  OneInstanceGuard other("KestruneGuardTestOther");
  EXPECT_TRUE(first.First());
  EXPECT_FALSE(second.First());
  EXPECT_TRUE(other.First());
}

}  // namespace
