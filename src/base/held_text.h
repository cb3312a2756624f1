// The names and titles of a results file as the run holds them: the file's
// own bytes, one character each, or a UTF-8 file's text in NFC, where a
// character takes one to four bytes. What counts as a character, and how
// many columns it takes, depends on which; the held text's encoding says.
#ifndef QUIRALEN_BASE_HELD_TEXT_H_
#define QUIRALEN_BASE_HELD_TEXT_H_

#include <cstddef>
#include <string_view>

/// No place in a held text: what was not read, or a message about the file
/// as a whole.
inline constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

/// What the bytes of names and titles are.
enum class TextEncoding {
  kAsRead,  // the results file's own bytes, one character each
  kUtf8,    // a UTF-8 file's text in NFC, a character of one to four bytes
};

/// The bytes of the first `characters` characters of a held text (all of it
/// when it has fewer); a cut there never splits a character.
std::size_t HeldPrefixLength(std::string_view text, std::size_t characters,
                             TextEncoding encoding);
/// A held text cut to its first `characters` characters.
inline std::string_view HeldPrefix(std::string_view text, std::size_t characters,
                                   TextEncoding encoding) {
  return text.substr(0, HeldPrefixLength(text, characters, encoding));
}
/// The columns a held text takes in a report: one per byte as read, the
/// display width of a UTF-8 text.
std::size_t HeldWidth(std::string_view text, TextEncoding encoding);

#endif  // QUIRALEN_BASE_HELD_TEXT_H_
