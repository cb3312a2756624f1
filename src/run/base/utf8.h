// Strict UTF-8, as the results file, a piped base name and the
// diagnostics' file names are judged by.
#ifndef QUIRALEN_RUN_BASE_UTF8_H_
#define QUIRALEN_RUN_BASE_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The length of the strictly valid UTF-8 sequence at `at` (no overlong
/// form, no surrogate, nothing above U+10FFFF) and its code point; 0 when
/// the bytes there are no such sequence.
std::size_t Utf8Sequence(std::string_view bytes, std::size_t at, uint32_t& codePoint);

#endif  // QUIRALEN_RUN_BASE_UTF8_H_
