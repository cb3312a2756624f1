// A valid UTF-8 text written as UTF-16, as an editor saves "Unicode": what
// the tests, the fuzz target and the benchmarks give the program beside its
// UTF-8 twin.
#ifndef QUIRALEN_TESTS_SUPPORT_UTF16_TWIN_H_
#define QUIRALEN_TESTS_SUPPORT_UTF16_TWIN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"

/// The UTF-16 of a valid UTF-8 text, in either byte order, with its
/// byte-order mark or without; "" when the text is not valid UTF-8.
inline std::string Utf16Twin(std::string_view utf8, bool bigEndian, bool withMark = true) {
  std::string out = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  auto unit = [&](uint32_t value) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (std::size_t at = 0; at < utf8.size();) {
    uint32_t codePoint = 0;
    const std::size_t length = Utf8Sequence(utf8, at, codePoint);
    if (length == 0) return {};
    at += length;
    if (codePoint >= 0x10000) {
      unit(0xD800 + ((codePoint - 0x10000) >> 10));
      unit(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    } else {
      unit(codePoint);
    }
  }
  return out;
}

#endif  // QUIRALEN_TESTS_SUPPORT_UTF16_TWIN_H_
