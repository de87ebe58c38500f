// Connecting and hanging up, with the system's line replaced by one the test controls.
#include "SiteFixture.h"

#include <wininet.h>

#include <chrono>
#include <thread>

namespace {

// The test sets the line's connection state and whether dial and hang-up succeed, and the line
// counts both calls. The fields are atomic because a test thread other than the caller writes
// connected.
class FakeLine : public DialLine {
 public:
  std::atomic<bool> connected{false};
  std::atomic<DWORD> flags{0};
  std::atomic<bool> dialWorks{true};
  std::atomic<bool> hangUpWorks{true};
  std::atomic<int> dials{0};
  std::atomic<int> hangUps{0};

  // flags stands for the connection kinds the system would report.
  bool IsConnected(DWORD* state) override {
    *state = flags;
    return connected;
  }
  bool Dial() override {
    ++dials;
    return dialWorks;
  }
  bool HangUp() override {
    ++hangUps;
    return hangUpWorks;
  }
};

// Sets "EnableAutodial" of the user's Internet settings for one test and puts it back afterwards.
class AutodialSetting {
 public:
  // The constructor notes whether the value existed and what it held, so the destructor can
  // restore it or delete it.
  AutodialSetting() { had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &old_, &size_) == ERROR_SUCCESS; }
  ~AutodialSetting() {
    if (had_) {
      Set(old_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }
  }
  void Set(DWORD value) { RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &value, sizeof value); }
  void Remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue); }

 private:
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  static constexpr const wchar_t* kValue = L"EnableAutodial";
  DWORD old_ = 0, size_ = sizeof old_;
  bool had_ = false;
};

class Connection : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    line_ = std::make_shared<FakeLine>();
    site_ = MakeSite([&](SiteConfig& config) { config.line = line_; });
  }
  std::shared_ptr<FakeLine> line_;
};

TEST_F(Connection, OnlineLinesNeedNoDial) {
  // Lines already online answer Connect with S_FALSE and need no dial, and a busy modem answers
  // E_PENDING. Disconnect gives S_FALSE on the connected LAN line and S_OK otherwise.
  const struct {
    const char* name;
    bool connected;
    DWORD flags;
    HRESULT connect, disconnect;
  } cases[] = {
      {"connected by modem", true, INTERNET_CONNECTION_MODEM, S_FALSE, S_OK},
      {"local network", true, INTERNET_CONNECTION_LAN, S_FALSE, S_FALSE},
      {"offline, local network flag", false, INTERNET_CONNECTION_LAN, S_FALSE, S_OK},
      {"offline, modem busy", false, INTERNET_CONNECTION_MODEM_BUSY, E_PENDING, S_OK},
  };
  line_->hangUpWorks = false;  // a hang-up, when one starts, ends at once
  for (const auto& c : cases) {
    line_->connected = c.connected;
    line_->flags = c.flags;
    EXPECT_EQ(site_->Connection().Connect(), c.connect) << c.name;
    EXPECT_EQ(site_->Connection().Disconnect(), c.disconnect) << c.name;
    // Waiting here means no hang-up from this case is still running when the next case connects.
    site_->Connection().WaitForHangUp();
  }
  EXPECT_EQ(line_->dials.load(), 0);
  EXPECT_EQ(line_->hangUps.load(), 1);  // only the modem line is hung up
  // No dial was started, so no connect status was reported.
  EXPECT_EQ(host_.Count(ZVCE_COMMCONNECTSTATUS), 0u);
}

TEST_F(Connection, DialReportsItsResult) {
  AutodialSetting autodial;
  // Connect returns S_OK at once. The dial's outcome arrives later as ZVCE_COMMCONNECTSTATUS with
  // id 0 and the result in data1. With autodial absent or 0, no dial is tried and E_ABORT is
  // reported.
  const struct {
    const char* name;
    int setting;  // -1: absent
    bool works;
    HRESULT reported;
    int dials;
  } cases[] = {
      {"autodial absent", -1, true, E_ABORT, 0},
      {"autodial off", 0, true, E_ABORT, 0},
      {"dial works", 1, true, S_OK, 1},
      {"dial fails", 1, false, E_FAIL, 1},
  };
  for (const auto& c : cases) {
    if (c.setting < 0) {
      autodial.Remove();
    } else {
      autodial.Set(static_cast<DWORD>(c.setting));
    }
    // dials is reset for each case, so the count covers that case alone.
    line_->dials = 0;
    line_->dialWorks = c.works;
    ASSERT_EQ(site_->Connection().Connect(), S_OK) << c.name;
    const Event e = host_.WaitFor(ZVCE_COMMCONNECTSTATUS);
    EXPECT_EQ(e.id, 0u) << c.name;
    EXPECT_EQ(e.data1, HrData(c.reported)) << c.name;
    EXPECT_EQ(line_->dials.load(), c.dials) << c.name;
  }
}

TEST_F(Connection, ConnectWaitsUntilTheHangUpHasEnded) {
  line_->connected = true;
  line_->flags = INTERNET_CONNECTION_MODEM;
  // Disconnect starts a hang-up on the connected modem line. The line stays connected until
  // lineDrops clears it after 700 ms, so Connect can return only after that; the check uses 600 ms
  // as its lower bound.
  ASSERT_EQ(site_->Connection().Disconnect(), S_OK);
  std::thread lineDrops([&] {
    Sleep(700);
    line_->connected = false;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(site_->Connection().Connect(), S_OK);  // the line is offline once the hang-up is done
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  lineDrops.join();
  EXPECT_EQ(line_->hangUps.load(), 1);
  // The connect on the now offline line reports a status, which is consumed here.
  host_.WaitFor(ZVCE_COMMCONNECTSTATUS);
}

}  // namespace
