// The two single-byte character sets the program meets, each written here
// once: code page 437, in which the program's own texts are and a results
// file that is no UTF-8 is read, and Windows-1252, in which such a file may
// have been saved instead. Beside them the German umlauts and ß, which the
// warnings spell out and the HTML ranking list writes as entities.
#ifndef QUIRALEN_BASE_CODE_PAGE_H_
#define QUIRALEN_BASE_CODE_PAGE_H_

#include <string>
#include <string_view>

namespace code_page_detail {

// Code page 437's characters for the bytes 80 to FF.
inline constexpr char16_t kCodePage437High[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï',
    u'î', u'ì', u'Ä', u'Å', u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù',
    u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ', u'á', u'í', u'ó', u'ú',
    u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗',
    u'╝', u'╜', u'╛', u'┐', u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟',
    u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧', u'╨', u'╤', u'╥', u'╙',
    u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ',
    u'∞', u'φ', u'ε', u'∩', u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈',
    u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0'};

// Windows-1252's characters for the bytes 80 to 9F; 0 where it has none.
// From A0 on each byte is the code point of its own value.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace code_page_detail

/// The Unicode character that a byte of code page 437 stands for: below 80
/// the ASCII character of that code (the control codes included), from 80
/// on the code page's letters, signs and frame pieces.
constexpr char32_t CodePage437Character(unsigned char byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{code_page_detail::kCodePage437High[byte - 0x80]};
}

/// The byte (80 to FF) that stands for a character beyond ASCII in code
/// page 437; 0 for a character that the code page does not have.
constexpr unsigned char CodePage437Byte(char32_t character) {
  for (int i = 0; i < 128; ++i) {
    if (code_page_detail::kCodePage437High[i] == character) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return 0;
}

/// The bytes of code page 437 text as the characters they stand for, in
/// UTF-8.
std::string CodePage437ToUtf8(std::string_view bytes);

/// The Unicode character of Windows-1252 for a byte; 0 for the five bytes
/// it has none for (81, 8D, 8F, 90 and 9D).
constexpr char32_t Windows1252Character(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  return code_page_detail::kWindows1252High[byte - 0x80];
}

/// A German umlaut or ß: the character, how it is written without it ("ae"
/// for ä, "Ue" for Ü, "ss" for ß) and its entity in HTML.
struct GermanLetter {
  char32_t character;
  std::string_view spelledOut;
  std::string_view htmlEntity;
};

/// ä, ö, ü, Ä, Ö, Ü and ß.
inline constexpr GermanLetter kGermanLetters[] = {
    {U'ä', "ae", "&auml;"}, {U'ö', "oe", "&ouml;"}, {U'ü', "ue", "&uuml;"},
    {U'Ä', "Ae", "&Auml;"}, {U'Ö', "Oe", "&Ouml;"}, {U'Ü', "Ue", "&Uuml;"},
    {U'ß', "ss", "&szlig;"},
};

/// The German umlaut or ß that a character is; nullptr for every other.
constexpr const GermanLetter* FindGermanLetter(char32_t character) {
  // All seven lie between Ä (U+00C4) and ü (U+00FC).
  if (character < U'Ä' || character > U'ü') return nullptr;
  for (const GermanLetter& letter : kGermanLetters) {
    if (letter.character == character) return &letter;
  }
  return nullptr;
}

#endif  // QUIRALEN_BASE_CODE_PAGE_H_
