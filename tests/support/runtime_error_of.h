// The runtime error that a piece of code raises: the error itself, or its
// number with 0 for none (as the program's exit code has it).
#ifndef QUIRALEN_TESTS_SUPPORT_RUNTIME_ERROR_OF_H_
#define QUIRALEN_TESTS_SUPPORT_RUNTIME_ERROR_OF_H_

#include <optional>

#include "base/runtime_error.h"

/// Runs the call; the runtime error it raises, or none.
template <typename Call>
std::optional<RuntimeError> ErrorOf(Call&& call) {
  try {
    call();
  } catch (const RuntimeError& error) {
    return error;
  }
  return std::nullopt;
}

/// Runs the call; the number of the runtime error it raises, 0 when none.
template <typename Call>
int RuntimeErrorOf(Call&& call) {
  std::optional<RuntimeError> error = ErrorOf(call);
  return error ? error->number : 0;
}

#endif  // QUIRALEN_TESTS_SUPPORT_RUNTIME_ERROR_OF_H_
