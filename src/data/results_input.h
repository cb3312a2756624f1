// The results file as a stream of bytes, read forward by the primitives
// that its format is defined in. The whole file is held in memory and read
// front to back.
#ifndef QUIRALEN_DATA_RESULTS_INPUT_H_
#define QUIRALEN_DATA_RESULTS_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "base/utf8.h"
#include "data/held_text_preparation.h"

/// What a token of ReadNumber is: a valid number, or why it is none.
enum class NumberForm {
  kDecimal,             // a decimal 32-bit integer: "12", "-7", "+0"
  kHexadecimal,         // a "$" hexadecimal 32-bit pattern: "$1F", "-$FFFFFFFF"
  kEmpty,               // no character at all
  kSignAlone,           // a sign or "$" without digits: "-", "$", "+$"
  kDecimalFraction,     // digits with a decimal comma or point: "12,5", ".5"
  kDecimalBeyond32Bits, // decimal digits alone, beyond 32 bits
  kHexBeyond32Bits,     // "$" and hexadecimal digits alone, beyond 32 bits
  kDigitsThenOther,     // digits followed right away by other characters: "30A"
  kNoDigits,            // anything else: a letter first, "*", "ä"
};

/// What the token is, by the rules of ReadNumber; a token of any length.
NumberForm ClassifyNumberToken(std::string_view token);

/// The open results file: its bytes and the current position.
class ResultsInput {
 public:
  /// Takes the file's bytes and starts at the first; a UTF-16 file becomes
  /// UTF-8 (DecodeUtf16File), a Ctrl-Z as the very last character is
  /// dropped, then the text is prepared (PrepareHeldText).
  TextPreparation Start(std::string bytes);
  /// Forgets the bytes (no file open).
  void Clear();

  /// The byte at the position, moving past it (in a UTF-8 text past the
  /// whole character it begins); byte 26 without moving at the physical end.
  char ReadChar();
  /// The bytes up to the next CR or byte 26 or the end, at most `limit`
  /// characters; the byte that stops it stays. The view lives until Start
  /// or Clear.
  std::string_view ReadText(std::size_t limit);
  /// Skips bytes of value 32 or less except 26, then reads a token of at most
  /// 32 characters above 32: 0 when it is empty, else its value; 106 when it
  /// is no valid decimal or "$" hexadecimal 32-bit integer.
  int32_t ReadNumber();
  /// Moves past the next CR and an LF right after it; stops before byte 26
  /// or at the end.
  void SkipLine();
  /// True at the physical end or before byte 26; consumes nothing.
  bool AtEnd() const {
    return position_ >= bytes_.size() || bytes_[position_] == kEndOfData;
  }

  /// The bytes not yet read.
  std::string_view Rest() const {
    return std::string_view(bytes_).substr(position_);
  }

  /// The whole text as held, read or not.
  std::string_view Text() const { return bytes_; }
  /// The current position in the held text.
  std::size_t Position() const { return position_; }
  /// True when a character may take more than one byte (a UTF-8 text).
  bool Utf8() const { return utf8_; }
  /// Where the last token of ReadNumber began (after the bytes it skipped).
  std::size_t TokenStart() const { return tokenStart_; }

 private:
  // Moves past the continuation bytes of a UTF-8 character.
  void SkipContinuation() {
    while (position_ < bytes_.size() && IsUtf8Continuation(bytes_[position_])) ++position_;
  }
  std::string_view ReadUtf8Text(std::size_t limit);

  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t tokenStart_ = 0;
  bool utf8_ = false;  // a character may take more than one byte
};

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace reader_site {
inline constexpr Site kAtNumberFormat{unit::kReader, 0x0001};
}  // namespace reader_site

#endif  // QUIRALEN_DATA_RESULTS_INPUT_H_
