#include "base/runtime_error.h"

#include <cstdio>
#include <limits>

void RaiseRuntimeError(int number, Site site) {
  throw RuntimeError{number, site};
}

void FormatRuntimeErrorMessage(RuntimeErrorText& out, int number, Site site) {
  std::snprintf(out, sizeof out, "Runtime error %03d at %04X:%04X.\r\n", number,
                static_cast<unsigned>(site.unit), static_cast<unsigned>(site.point));
}

std::string RuntimeErrorMessage(int number, Site site) {
  RuntimeErrorText text;
  FormatRuntimeErrorMessage(text, number, site);
  return text;
}

namespace {

template <typename Narrow>
Narrow Narrowed(long long value, Site site) {
  // The value is still exact here: 200 * 200 as int16_t arrives as 40000, exceeds 32767 and raises
  // 215.
  if (value < std::numeric_limits<Narrow>::min() ||
      value > std::numeric_limits<Narrow>::max()) {
    RaiseRuntimeError(215, site);
  }
  return static_cast<Narrow>(value);
}

}  // namespace

int16_t CheckedMultiply16(int16_t a, int16_t b, Site site) {
  return Narrowed<int16_t>(static_cast<long long>(a) * b, site);
}
int32_t CheckedAdd32(int32_t a, int32_t b, Site site) {
  return Narrowed<int32_t>(static_cast<long long>(a) + b, site);
}
int32_t CheckedSubtract32(int32_t a, int32_t b, Site site) {
  return Narrowed<int32_t>(static_cast<long long>(a) - b, site);
}
int32_t CheckedMultiply32(int32_t a, int32_t b, Site site) {
  // Even the largest product, 2^62 from two factors of -2^31, fits long long.
  return Narrowed<int32_t>(static_cast<long long>(a) * b, site);
}
