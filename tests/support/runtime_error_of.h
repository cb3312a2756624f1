// The number of the runtime error that a piece of code raises.
#ifndef QUIRALEN_TESTS_SUPPORT_RUNTIME_ERROR_OF_H_
#define QUIRALEN_TESTS_SUPPORT_RUNTIME_ERROR_OF_H_

#include "run/base/runtime_error.h"

/// Runs the call; the number of the runtime error it raises, 0 when none.
template <typename Call>
int RuntimeErrorOf(Call&& call) {
  try {
    call();
  } catch (const RuntimeError& error) {
    return error.number;
  }
  return 0;
}

#endif  // QUIRALEN_TESTS_SUPPORT_RUNTIME_ERROR_OF_H_
