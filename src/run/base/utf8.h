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

/// True for a byte that continues a UTF-8 sequence (10xxxxxx).
inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

/// The number of characters of valid UTF-8 text.
std::size_t Utf8CharacterCount(std::string_view text);

/// The bytes of the first `characters` characters of valid UTF-8 text (all
/// of it when it has fewer): a cut there never splits a character.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t characters);

#endif  // QUIRALEN_RUN_BASE_UTF8_H_
