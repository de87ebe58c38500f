// The application object: the idle hook's timing, the message loop and termination, and waits that keep
// serving messages sent by other threads.
#include "kit/forms/Application.h"
#include "kit/forms/Form.h"
#include "kit/forms/Wait.h"
#include "kit/win/UniqueHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace kit::forms;

namespace {

// A form that counts the messages of one private number.
struct Counter : Form {
  // A number in the WM_APP range, so no system message shares it.
  static constexpr UINT kPing = WM_APP + 7;
  Counter() : Form(nullptr) {}
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kPing) {
      ++pings;
      return 0;
    }
    return Form::WndProc(msg, wp, lp);
  }
  int pings = 0;
};

// Restores the hook after a test.
struct IdleHook {
  explicit IdleHook(std::function<void(bool&)> f) { App().OnIdle = std::move(f); }
  ~IdleHook() { App().OnIdle = nullptr; }
};

TEST(Idle, RunsOnlyOnceTheQueueIsEmpty) {
  Counter c;
  // Drains the messages from creating the form, so when the hook is installed only the three pings
  // below are queued.
  App().ProcessMessages();
  for (int i = 0; i < 3; ++i) PostMessageW(c.Handle(), Counter::kPing, 0, 0);
  int pingsSeenByIdle = -1;
  IdleHook hook([&](bool&) {
    pingsSeenByIdle = c.pings;
    PostMessageW(c.Handle(), Counter::kPing, 0, 0);  // so that the wait after the pass ends
  });
  while (pingsSeenByIdle < 0) App().HandleMessage();
  // The hook first ran after all three queued pings had been dispatched. The idle pass therefore
  // waits for an empty queue.
  EXPECT_EQ(pingsSeenByIdle, 3);
}

TEST(Idle, AHandlerThatIsNotDoneIsCalledAgainWithoutWaiting) {
  Counter c;
  App().ProcessMessages();
  int passes = 0;
  IdleHook hook([&](bool& done) {
    // done stays false for passes 1 to 4, so HandleMessage calls the hook again without blocking.
    // Pass 5 posts a ping so that the wait after it ends; five calls give exactly five passes.
    done = ++passes >= 5;
    if (done) PostMessageW(c.Handle(), Counter::kPing, 0, 0);
  });
  for (int i = 0; i < 5; ++i) App().HandleMessage();
  EXPECT_EQ(passes, 5);
}

TEST(Idle, ProcessingPendingMessagesRunsNoIdlePass) {
  Counter c;
  int passes = 0;
  IdleHook hook([&](bool&) { ++passes; });
  PostMessageW(c.Handle(), Counter::kPing, 0, 0);
  // ProcessMessages dispatches what is queued and returns: the ping is handled and the hook never
  // runs.
  App().ProcessMessages();
  EXPECT_EQ(c.pings, 1);
  EXPECT_EQ(passes, 0);
}

TEST(Idle, RunsDuringAModalFormAndReportsItsExceptions) {
  Form dialog(nullptr);
  std::string report;
  App().OnException = [&](const std::string& text) { report = text; };
  int passes = 0;
  IdleHook hook([&](bool&) {
    // Pass 1 throws. The expected report "idle: first pass failed" shows that the exception is
    // caught and reported under the label "idle", and that the modal loop goes on to a second
    // pass.
    if (++passes == 1) {
      PostMessageW(dialog.Handle(), WM_NULL, 0, 0);  // so that a second pass follows
      throw std::runtime_error("first pass failed");
    }
    // Modal() confirms that the dialog is really running modally before SetModalResult ends it
    // with mrOk, which ShowModal returns.
    if (dialog.Modal()) dialog.SetModalResult(mrOk);
  });
  // OnShow posts a message so that the modal loop's first wait ends and the first idle pass
  // follows.
  dialog.OnShow = [&] { PostMessageW(dialog.Handle(), WM_NULL, 0, 0); };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  App().OnException = nullptr;
  EXPECT_EQ(report, "idle: first pass failed");
}

TEST(Run, ShowsTheMainFormAndReturnsWhenItCloses) {
  // EXPECT_EXIT runs the body in a separate process, so Run and the terminated application state
  // never reach the other tests in this process.
  EXPECT_EXIT(
      {
        Form& main = App().CreateForm<Form>();
        bool shown = false;
        main.OnShow = [&] {
          shown = true;
          // Closing the main form ends Run. The exit code is 7 only if OnShow ran and the
          // application reports Terminated; otherwise it is 1.
          PostMessageW(main.Handle(), WM_CLOSE, 0, 0);
        };
        App().Run();
        std::exit(shown && App().Terminated() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}

// A window whose procedure answers messages sent from a worker thread.
struct Target : Form {
  static constexpr UINT kAsk = WM_APP + 8;
  Target() : Form(nullptr) {}
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Answers twice wParam, so the worker's 21 comes back as 42.
    if (msg == kAsk) return static_cast<LRESULT>(wp) * 2;
    if (msg == Counter::kPing) ++posted;
    return Form::WndProc(msg, wp, lp);
  }
  int posted = 0;
};

TEST(Wait, ServesMessagesSentWhileWaitingAndLeavesPostedOnesQueued) {
  Target t;
  App().ProcessMessages();
  // A posted ping queued before the wait; the wait must leave it in the queue, which the last two
  // checks confirm.
  PostMessageW(t.Handle(), Counter::kPing, 0, 0);
  kit::UniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<LRESULT> answer{0};
  // The worker sends to this thread's window before it signals: a plain wait would never end.
  std::thread worker([&] {
    // SendMessageW blocks the worker until this thread's window answers, and the event is set only
    // after that.
    answer = SendMessageW(t.Handle(), Target::kAsk, 21, 0);
    SetEvent(done.get());
  });
  // The 10-second limit makes a broken wait fail the test instead of hanging it.
  const DWORD r = WaitServingSentMessages({done.get()}, 10000);
  worker.join();
  EXPECT_EQ(r, WAIT_OBJECT_0);
  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(t.posted, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, t.Handle(), Counter::kPing, Counter::kPing, PM_NOREMOVE));
}

TEST(Wait, EndsWithTheTimeoutOrTheSignalledHandle) {
  kit::UniqueKernelHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  kit::UniqueKernelHandle set(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  // With 30 ms on an event that is never set, the wait times out. The second call returns index 1
  // for the set event. The third call times out because waitAll needs both events.
  EXPECT_EQ(WaitServingSentMessages({never.get()}, 30), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitServingSentMessages({never.get(), set.get()}, 10000), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitServingSentMessages({never.get(), set.get()}, 30, true), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
