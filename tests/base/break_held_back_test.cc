// The wait that a break ends at any moment: a break that comes while it is
// held back still wakes the wait, and the signal mask is given back however
// the wait ends.
#include "base/break_held_back.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

volatile sig_atomic_t breaks = 0;
volatile sig_atomic_t alarms = 0;
extern "C" void CountBreak(int) { breaks = breaks + 1; }
extern "C" void CountAlarm(int) { alarms = alarms + 1; }

bool BreakBlocked() {
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  return ::sigismember(&mask, SIGINT) == 1;
}

// Puts a handler in place for the test's lifetime.
class Handler {
 public:
  Handler(int number, void (*handler)(int)) : number_(number) {
    struct sigaction action = {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, &before_);
  }
  ~Handler() { ::sigaction(number_, &before_, nullptr); }

 private:
  int number_;
  struct sigaction before_;
};

TEST(BreakHeldBack, ABreakBeforeTheWaitStillEndsIt) {
  Handler onBreak(SIGINT, CountBreak);
  // Should the break be lost, the alarm ends the wait instead of the test
  // hanging.
  Handler onAlarm(SIGALRM, CountAlarm);
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  breaks = 0;
  alarms = 0;
  {
    BreakHeldBack held;
    EXPECT_TRUE(BreakBlocked());
    ::raise(SIGINT);
    EXPECT_EQ(0, breaks);  // held back
    ::alarm(10);
    // Nothing to read: only a signal ends the wait.
    EXPECT_EQ(-1, held.Poll(ends[0], POLLIN));
    EXPECT_EQ(EINTR, errno);
    ::alarm(0);
    EXPECT_EQ(1, breaks);
    EXPECT_EQ(0, alarms);
    EXPECT_TRUE(BreakBlocked());  // held back again after the wait
  }
  EXPECT_FALSE(BreakBlocked());
  // A descriptor that is ready ends the wait at once.
  {
    BreakHeldBack held;
    EXPECT_EQ(1, held.Poll(ends[1], POLLOUT));
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(BreakHeldBack, TheMaskItFoundComesBackHoweverItEnds) {
  for (bool blockedBefore : {false, true}) {
    for (bool thrown : {false, true}) {
      SCOPED_TRACE(testing::Message() << "blocked before " << blockedBefore << ", thrown "
                                      << thrown);
      sigset_t interrupt, before;
      ::sigemptyset(&interrupt);
      ::sigaddset(&interrupt, SIGINT);
      ::sigprocmask(blockedBefore ? SIG_BLOCK : SIG_UNBLOCK, &interrupt, &before);
      try {
        BreakHeldBack held;
        EXPECT_TRUE(BreakBlocked());
        if (thrown) throw 1;  // as a break ends the run
      } catch (int) {
      }
      EXPECT_EQ(blockedBefore, BreakBlocked());
      ::sigprocmask(SIG_SETMASK, &before, nullptr);
    }
  }
}

}  // namespace
