/*
 * Blocks SIGINT between construction and destruction; ppoll swaps the earlier mask in atomically,
 * so no break slips in just before the wait.
 */
#include "base/break_held_back.h"

#include <poll.h>

BreakHeldBack::BreakHeldBack() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_BLOCK, &interrupt, &previous_);
}

BreakHeldBack::~BreakHeldBack() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int BreakHeldBack::Poll(int fd, short events) const {
  pollfd entry{fd, events, 0};
  return ::ppoll(&entry, 1, nullptr, &previous_);
}
