// Strict UTF-8, as the results file, a piped base name and the
// diagnostics' file names are judged by.
#ifndef QUIRALEN_BASE_UTF8_H_
#define QUIRALEN_BASE_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The length of the strictly valid UTF-8 sequence at `at` (no overlong
/// form, no surrogate, nothing above U+10FFFF) and its code point; 0 when
/// the bytes there are no such sequence.
// Inlined wherever it is used: the UTF-8 test of a results file calls it for
// every character.
[[gnu::always_inline]] inline std::size_t Utf8Sequence(std::string_view bytes, std::size_t at,
                                                     uint32_t& codePoint) {
  auto byte = [&](std::size_t i) -> unsigned {
    return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u;
  };
  auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (!continuation(1)) return 0;
    codePoint = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // E0 needs A0 and up (no overlong form), ED at most 9F (no surrogate).
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    if (byte(1) < low || byte(1) > high || !continuation(2)) return 0;
    codePoint = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // F0 needs 90 and up (no overlong form), F4 at most 8F (U+10FFFF).
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high || !continuation(2) || !continuation(3)) return 0;
    codePoint = ((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) |
                ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
    return 4;
  }
  return 0;
}

/// True for a byte that continues a UTF-8 sequence (10xxxxxx).
inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

/// The number of characters of valid UTF-8 text.
std::size_t Utf8CharacterCount(std::string_view text);

/// The bytes of the first `characters` characters of valid UTF-8 text (all
/// of it when it has fewer): a cut there never splits a character.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t characters);

/// Appends a code point in UTF-8.
void AppendUtf8(std::string& out, char32_t character);

#endif  // QUIRALEN_BASE_UTF8_H_
