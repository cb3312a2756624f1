// What the reader makes of a results file's bytes before it reads them:
// UTF-16 with its mark decoded, line ends made CR LF, UTF-8 held in NFC,
// and what the bytes show of the file's encoding.
#ifndef QUIRALEN_DATA_HELD_TEXT_PREPARATION_H_
#define QUIRALEN_DATA_HELD_TEXT_PREPARATION_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/held_text.h"

/// Byte 26 (Ctrl-Z): the end of the data wherever the reading rules meet it.
constexpr char kEndOfData = 26;

/// The two orders of UTF-16.
enum class Utf16Order { kNone, kLittleEndian, kBigEndian };

/// What the reader made of the file's text before reading it, and what it
/// noticed of the file's encoding on the way.
struct TextPreparation {
  /// The file was UTF-8 text: it is held in NFC, and every reading
  /// primitive takes a character of one to four bytes as one.
  bool fromUtf8 = false;
  /// The file began with a UTF-16 byte-order mark and was strict UTF-16 of
  /// that order: it was made UTF-8 before anything else.
  Utf16Order fromUtf16 = Utf16Order::kNone;
  /// The file began with a UTF-16 mark but breaks the UTF-16 of that order
  /// and was read byte for byte: the order of the mark, where the break is
  /// in the held text and in the file, and whether the file's length is odd
  /// (else a surrogate stands alone there).
  Utf16Order brokenUtf16 = Utf16Order::kNone;
  std::size_t utf16BreakAt = kNoPlace;
  std::size_t utf16BreakByte = 0;
  bool utf16OddLength = false;
  /// Where the break stands in the UTF-16 text as an editor shows it: its
  /// line (CR LF, CR and LF each one line end) and its column in
  /// characters, both from 1.
  std::size_t utf16BreakLine = 0;
  std::size_t utf16BreakColumn = 0;
  /// UTF-32 of that order (each character four bytes), with its mark (FF
  /// FE 00 00, 00 00 FE FF) or, without it, every character of the first
  /// line three NUL bytes and another: read byte for byte.
  Utf16Order utf32 = Utf16Order::kNone;
  bool utf32Mark = false;
  /// No mark, but every second byte of the first line is NUL: UTF-16 of
  /// that order, read byte for byte.
  Utf16Order utf16WithoutMark = Utf16Order::kNone;
  /// A file that is not UTF-8 but holds a well-formed UTF-8 sequence of a
  /// character beyond ASCII: where its first byte that is no UTF-8 stands
  /// in the held text, that byte, and whether the file ends inside the
  /// character it begins.
  std::size_t damagedAt = kNoPlace;
  unsigned char damagedByte = 0;
  bool cutAtEnd = false;
};

/// A file that begins with a UTF-16 byte-order mark (FF FE or FE FF) and is
/// strict UTF-16 of that order (even length, no lone surrogate) becomes its
/// UTF-8 text without the mark; a single Ctrl-Z byte after its text is
/// dropped first. Any other file is left as it is, also one that begins
/// with the UTF-32 mark FF FE 00 00. Says which of these it was in `form`.
void DecodeUtf16File(std::string& bytes, TextPreparation& form);

/// Whether the well-formed UTF-8 sequence of a character beyond ASCII at
/// `at` of a file that is no UTF-8 was written as UTF-8 rather than as
/// signs of code page 437: a frame sign right before a letter of code page
/// 437 ("├ä" is "ä"), before one of its signs ª to » beside a word ("├⌐" is
/// "é"), two frame signs with a word on both sides ("J├╝rgen"), or a Greek
/// letter, ß or mathematical sign followed by two or three bytes of its
/// upper half that are not all frame signs, or are and stand beside a word
/// (a word: an ASCII letter, or such a sequence not made of frame signs
/// alone). A frame or shading drawn apart from the words is no UTF-8; false
/// for anything else.
bool WrittenAsUtf8(std::string_view bytes, std::size_t at);

/// Brings a results file's bytes into the form the reader reads: an LF that
/// does not follow a CR becomes CR LF, and a UTF-8 text (strictly valid, at
/// least one byte above 127) loses a leading byte-order mark and is
/// normalised to NFC. A file with neither is left untouched. A file that
/// is not UTF-8 is looked at once more for the UTF-8 it breaks and for
/// UTF-16 without its mark; it too loses a leading UTF-8 byte-order mark,
/// which is never text.
TextPreparation PrepareHeldText(std::string& bytes);

#endif  // QUIRALEN_DATA_HELD_TEXT_PREPARATION_H_
