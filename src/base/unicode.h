// What a UTF-8 results file needs of Unicode beyond the decoding: the
// normalisation to NFC, case folding and display widths, all from utf8proc.
// Every text here is strictly valid UTF-8, as utf8.h judges it.
#ifndef QUIRALEN_BASE_UNICODE_H_
#define QUIRALEN_BASE_UNICODE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// What NormalizeToNfc calls between the pieces of its work, where a break
/// may end it (by an exception).
using NormalizeCheck = void (*)();

/// Brings the text into Normalization Form C: canonically equivalent
/// spellings become the same bytes. Takes time linear in the text's length;
/// calls `between`, when given, after every MiB or so of the text.
void NormalizeToNfc(std::string& text, NormalizeCheck between = nullptr);

namespace unicode_detail {
// What StaysInNfc found for each character of the Basic Multilingual Plane:
// 0 not known yet, 1 yes, 2 no.
extern uint8_t staysInNfc[0x10000];
bool FindStaysInNfc(uint32_t codePoint);
}  // namespace unicode_detail

/// True for a character that NFC leaves as it is wherever it stands and that
/// never joins the character before it; a run of such characters needs no
/// normalisation. Asked for every character of a UTF-8 file, so the answer
/// for a character of the Basic Multilingual Plane is kept once found.
inline bool StaysInNfc(uint32_t codePoint) {
  if (codePoint < 0x80) return true;
  if (codePoint < 0x10000) {
    const uint8_t known = unicode_detail::staysInNfc[codePoint];
    if (known != 0) return known == 1;
  }
  return unicode_detail::FindStaysInNfc(codePoint);
}

/// The text with full Unicode case folding, canonically decomposed before
/// and after (NFD of the folded NFD): two texts that differ only in case, or
/// are canonically equivalent, give the same folded text.
void FoldCaseInto(std::string_view text, std::string& folded);

/// True when a grapheme cluster (a character as the reader sees it) ends
/// between `before` and `after`, by Unicode's rules of the library's
/// version; `state` carries what the rules need of the characters before
/// and is 0 at the start of a text.
bool GraphemeBreakBetween(uint32_t before, uint32_t after, int32_t& state);

/// What closes, innermost first, every embedding and override (U+202A,
/// U+202B, U+202D, U+202E) and every isolate (U+2066 to U+2068) that the
/// text leaves open at its end, paired as the bidirectional algorithm pairs
/// them: U+202C for each embedding or override, U+2069 for each isolate;
/// empty for a text that leaves none open. These characters take no column.
std::string BidiClosing(std::string_view text);

/// The columns a character takes in a terminal: 1 below U+00A0 (control
/// characters included, as every byte of a code page file), otherwise the
/// library's width: 2 for East Asian wide characters and most emoji, 0 for
/// combining marks and zero-width characters, else 1.
int CharacterWidth(uint32_t codePoint);

/// True for a character that a terminal shows in exactly one cell, by the
/// library's width: no control character, no code point that Unicode has
/// not assigned (a terminal that knows it may make it wide), no wide
/// character, no mark or zero-width character. Both terminals show every
/// other character as "?", so that each cell of the screen takes one.
bool TakesOneCell(uint32_t codePoint);

/// True for a letter of any script (general category L).
bool IsLetter(uint32_t codePoint);
/// True for a character that shows no mark of its own: a space (the
/// no-break space U+00A0 too), a line or paragraph separator, a control
/// or a format character (the soft hyphen U+00AD, the zero-width space
/// U+200B). Quoted, it would show as nothing or a blank.
bool ShowsNoMark(uint32_t codePoint);

/// True for a capital letter (general category Lu or Lt).
bool IsCapitalLetter(uint32_t codePoint);

/// The text case folded and canonically decomposed with the marks of
/// Latin, Greek and Cyrillic letters left out: "Jürgen" and "jurgen",
/// "Şükrü" and "sukru" give the same text; letters that do not decompose
/// (ł, ı) stay as they are, and so do the marks of other scripts, which are
/// vowels or voicing there ("कोमल" is not "कमल", "が" not "か").
void FoldCaseWithoutMarksInto(std::string_view text, std::string& folded);

/// The columns a text takes in a terminal, counted by extended grapheme
/// cluster: each cluster the sum of its characters' widths, at most 2; a
/// character below U+00A0 and a spacing mark (Mc) take 1 each, every other
/// the library's width. "खा" is 2, a family joined by ZWJ or a flag 2, "e"
/// with a combining accent 1.
std::size_t ClusterWidth(std::string_view text);

#endif  // QUIRALEN_BASE_UNICODE_H_
