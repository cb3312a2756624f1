// The one way a POSIX build waits for a file or the terminal: with the break
// signal held back, except in the wait itself.
#ifndef QUIRALEN_BASE_BREAK_HELD_BACK_H_
#define QUIRALEN_BASE_BREAK_HELD_BACK_H_

#include <signal.h>

/// Holds the break signal (SIGINT) back for as long as it lives, except
/// while Poll waits, and gives the signal mask back when it goes, also when
/// a break ends the run meanwhile. A look at the break made while it lives
/// is never too early: a break that comes after the look still wakes Poll.
class BreakHeldBack {
 public:
  BreakHeldBack();
  ~BreakHeldBack();
  BreakHeldBack(const BreakHeldBack&) = delete;
  BreakHeldBack& operator=(const BreakHeldBack&) = delete;

  /// Waits until the descriptor is ready for `events` (POLLIN, POLLOUT) or
  /// a signal comes, with the break let in; ppoll's result (-1 with errno
  /// EINTR for a signal).
  int Poll(int fd, short events) const;

 private:
  sigset_t previous_;  // the mask it found, in force again while Poll waits
};

#endif  // QUIRALEN_BASE_BREAK_HELD_BACK_H_
