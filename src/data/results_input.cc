#include "data/results_input.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/runtime_error.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "console/console.h"

namespace {

using reader_site::kAtNumberFormat;

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr std::size_t kMaxTokenLength = 32;

// Blanks, tabs, line ends and the other control bytes; bytes of 128 and up
// are ordinary characters.
bool IsSpace(char byte) { return static_cast<unsigned char>(byte) <= 32; }

int HexDigitValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

[[noreturn]] void InvalidNumber() { RaiseRuntimeError(106, kAtNumberFormat); }

// The form of a token and, for a valid one, its value. Every digit is
// looked at, also beyond 32 bits, so that the form says why a token is no
// number.
NumberForm ScanToken(std::string_view token, int32_t& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    ++at;
  }
  if (at < token.size() && token[at] == '$') {
    ++at;
    if (at == token.size()) return NumberForm::kSignAlone;
    const std::size_t digits = at;
    // Leading zeros are allowed: what must fit in 32 bits is the value, not
    // the number of digits.
    uint64_t pattern = 0;
    bool beyond = false;
    for (; at < token.size(); ++at) {
      int digit = HexDigitValue(token[at]);
      if (digit < 0) return at > digits ? NumberForm::kDigitsThenOther : NumberForm::kNoDigits;
      if (!beyond) pattern = pattern * 16 + static_cast<uint64_t>(digit);
      if (pattern > 0xFFFFFFFFu) beyond = true;
    }
    if (beyond) return NumberForm::kHexBeyond32Bits;
    // The digits are a 32-bit two's-complement pattern ($FFFFFFFF is -1), and
    // "-" negates that pattern in 32-bit arithmetic: -$FFFFFFFF is 1. The one
    // pattern whose negation leaves the range, $80000000 (-2147483648),
    // negates to itself, so -$80000000 is -2147483648, the value that
    // "-2147483648" written in decimal has too. The unsigned negation keeps
    // that wrap defined.
    uint32_t bits = static_cast<uint32_t>(pattern);
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return NumberForm::kHexadecimal;
  }
  if (at == token.size()) return at == 0 ? NumberForm::kEmpty : NumberForm::kSignAlone;
  const std::size_t digits = at;
  // Stop accumulating once the magnitude is beyond any 32-bit value, so the
  // sum never leaves 64 bits.
  int64_t magnitude = 0;
  bool beyond = false;
  for (; at < token.size(); ++at) {
    char byte = token[at];
    if (byte < '0' || byte > '9') break;
    if (!beyond) magnitude = magnitude * 10 + (byte - '0');
    if (magnitude > int64_t{1} << 31) beyond = true;
  }
  if (at < token.size()) {
    // Digits with a decimal comma or point, and digits on at least one side.
    if (token[at] == ',' || token[at] == '.') {
      const std::size_t mark = at++;
      while (at < token.size() && token[at] >= '0' && token[at] <= '9') ++at;
      if (at == token.size() && (mark > digits || at > mark + 1)) {
        return NumberForm::kDecimalFraction;
      }
      return mark > digits ? NumberForm::kDigitsThenOther : NumberForm::kNoDigits;
    }
    return at > digits ? NumberForm::kDigitsThenOther : NumberForm::kNoDigits;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (beyond || signedValue > INT32_MAX) return NumberForm::kDecimalBeyond32Bits;
  value = static_cast<int32_t>(signedValue);
  return NumberForm::kDecimal;
}

// The value of a non-empty token of at most 32 bytes, or 106.
int32_t TokenValue(std::string_view token) {
  int32_t value = 0;
  const NumberForm form = ScanToken(token, value);
  if (form != NumberForm::kDecimal && form != NumberForm::kHexadecimal) InvalidNumber();
  return value;
}

}  // namespace

namespace {

static_assert(std::endian::native == std::endian::little, "the ASCII skip reads words little-endian");

// The bytes of a word that equal `value`: the high bit of each such byte
// set, no other bit (exact, no carry reaches a neighbouring byte).
uint64_t BytesEqual(uint64_t word, char value) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t differ = word ^ (0x0101010101010101u * static_cast<unsigned char>(value));
  return ~(((differ & kLow7) + kLow7) | differ | kLow7);
}

// True when an LF in bytes [from, to) does not follow a CR.
bool HasLoneLineFeed(std::string_view bytes, std::size_t from, std::size_t to) {
  for (std::size_t at = bytes.find(kLineFeed, from); at < to; at = bytes.find(kLineFeed, at + 1)) {
    if (at == 0 || bytes[at - 1] != kCarriageReturn) return true;
  }
  return false;
}

// Whether the bytes from `from` on are strictly valid UTF-8, and if so
// whether they are in NFC already, as the text of almost every file is, and
// whether an LF among them does not follow a CR: one look decides all
// three.
bool IsUtf8(std::string_view bytes, std::size_t from, bool& inNfc, bool& loneLineFeed) {
  bool nfc = true;
  uint64_t lone = 0;  // the high bit of each LF byte without its CR
  const std::size_t size = bytes.size();
  std::size_t at = from;
  auto looseByte = [&](std::size_t i) {
    if (bytes[i] == kLineFeed && (i == 0 || bytes[i - 1] != kCarriageReturn)) lone |= 0x80;
  };
  while (at < size) {
    // ASCII eight bytes at a time, up to the first byte above 127 (the
    // lowest set bit of a little-endian word is its first byte). An LF
    // stands alone when the byte before it is no CR: the CR bytes moved
    // one byte up, with the byte before the word in the lowest place.
    for (; at + 8 <= size; at += 8) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      const uint64_t before = at > 0 && bytes[at - 1] == kCarriageReturn ? 0x80 : 0;
      lone |= BytesEqual(word, kLineFeed) & ~(BytesEqual(word, kCarriageReturn) << 8 | before);
      const uint64_t high = word & 0x8080808080808080u;
      if (high != 0) {
        at += static_cast<std::size_t>(std::countr_zero(high)) / 8;
        break;
      }
    }
    for (; at < size && static_cast<unsigned char>(bytes[at]) < 0x80; ++at) looseByte(at);
    // A run of characters beyond ASCII, as a word of a name is.
    while (at < size && static_cast<unsigned char>(bytes[at]) >= 0x80) {
      uint32_t codePoint;
      const std::size_t length = Utf8Sequence(bytes, at, codePoint);
      if (length == 0) return false;
      if (nfc && !StaysInNfc(codePoint)) nfc = false;
      at += length;
    }
  }
  inNfc = nfc;
  loneLineFeed = lone != 0;
  return true;
}

}  // namespace

NumberForm ClassifyNumberToken(std::string_view token) {
  int32_t value = 0;
  return ScanToken(token, value);
}

TextPreparation PrepareHeldText(std::string& bytes) {
  TextPreparation form;
  // One look at the whole file decides, eight bytes at a time: this look is
  // all that a file with CR LF or CR line ends and only ASCII pays, and it
  // is left as it is. Bytes before the first above 127 are ASCII, and the
  // UTF-8 test begins there.
  std::size_t firstHigh = 0;
  for (; firstHigh + 8 <= bytes.size(); firstHigh += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + firstHigh, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (firstHigh < bytes.size() && static_cast<unsigned char>(bytes[firstHigh]) < 0x80) ++firstHigh;
  const bool above127 = firstHigh < bytes.size();
  // The UTF-8 test looks for a lone LF on its way; a file that is not UTF-8
  // has the rest of its bytes searched for one.
  bool loneLineFeed = HasLoneLineFeed(bytes, 0, firstHigh);
  bool inNfc = true;
  if (above127) {
    bool loneAfter = false;
    form.fromUtf8 = IsUtf8(bytes, firstHigh, inNfc, loneAfter);
    if (!form.fromUtf8) loneAfter = HasLoneLineFeed(bytes, firstHigh, bytes.size());
    loneLineFeed = loneLineFeed || loneAfter;
  }
  if (!loneLineFeed && !form.fromUtf8) return form;

  std::size_t at = 0;
  std::size_t from = 0;
  if (form.fromUtf8 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) from = 3;
  if (loneLineFeed) {
    std::string held;
    held.reserve(bytes.size() + bytes.size() / 8 + 16);
    for (at = from; at < bytes.size(); ++at) {
      const char byte = bytes[at];
      // Read as the CR LF it stands for.
      if (byte == kLineFeed && (at == 0 || bytes[at - 1] != kCarriageReturn)) held += kCarriageReturn;
      held += byte;
    }
    bytes.swap(held);
  } else if (from > 0) {
    bytes.erase(0, from);
  }
  // Line ends and every other ASCII character stay where they are: NFC only
  // joins, splits and reorders what is beyond ASCII and the character
  // before it. A break pressed meanwhile ends the run there, as it does
  // between the pieces of the read.
  if (form.fromUtf8 && !inNfc) NormalizeToNfc(bytes, [] { TheConsole().CheckBreak(); });
  return form;
}

TextPreparation ResultsInput::Start(std::string bytes) {
  bytes_ = std::move(bytes);
  if (!bytes_.empty() && bytes_.back() == kEndOfData) bytes_.pop_back();
  position_ = 0;
  tokenStart_ = 0;
  const TextPreparation form = PrepareHeldText(bytes_);
  utf8_ = form.fromUtf8;
  return form;
}

void ResultsInput::Clear() {
  std::string().swap(bytes_);  // gives the file's bytes back
  position_ = 0;
  tokenStart_ = 0;
  utf8_ = false;
}

char ResultsInput::ReadChar() {
  if (position_ >= bytes_.size()) return kEndOfData;
  const char byte = bytes_[position_++];
  if (utf8_) SkipContinuation();
  return byte;
}

std::string_view ResultsInput::ReadText(std::size_t limit) {
  if (utf8_) return ReadUtf8Text(limit);
  std::size_t start = position_;
  std::size_t end = bytes_.size();
  if (end - start > limit) end = start + limit;
  while (position_ < end && bytes_[position_] != kCarriageReturn &&
         bytes_[position_] != kEndOfData) {
    ++position_;
  }
  return std::string_view(bytes_).substr(start, position_ - start);
}

// A character is its first byte and the continuation bytes after it; the
// limit counts first bytes, so the text ends before a whole character.
std::string_view ResultsInput::ReadUtf8Text(std::size_t limit) {
  const std::size_t start = position_;
  // The line's end within the most bytes that `limit` characters can take,
  // then the first `limit` characters of that piece.
  const std::size_t most = std::min(bytes_.size() - start, 4 * limit);
  std::size_t end = start;
  while (end < start + most && bytes_[end] != kCarriageReturn && bytes_[end] != kEndOfData) ++end;
  end = start + Utf8PrefixLength(std::string_view(bytes_).substr(start, end - start), limit);
  position_ = end;
  return std::string_view(bytes_).substr(start, end - start);
}

int32_t ResultsInput::ReadNumber() {
  // Line ends are passed over too: a number may stand on a later line.
  while (position_ < bytes_.size() && IsSpace(bytes_[position_]) &&
         bytes_[position_] != kEndOfData) {
    ++position_;
  }
  std::size_t start = position_;
  tokenStart_ = start;
  // Bytes beyond ASCII are never space; in a UTF-8 text the token ends
  // after its 32nd character, not inside it.
  std::size_t characters = 0;
  while (position_ < bytes_.size() && characters < kMaxTokenLength &&
         !IsSpace(bytes_[position_])) {
    ++position_;
    if (utf8_) SkipContinuation();
    ++characters;
  }
  if (position_ == start) return 0;  // byte 26 or the end came first
  return TokenValue(std::string_view(bytes_).substr(start, position_ - start));
}

void ResultsInput::SkipLine() {
  while (position_ < bytes_.size()) {
    char byte = bytes_[position_];
    if (byte == kEndOfData) return;
    ++position_;
    if (byte == kCarriageReturn) {
      if (position_ < bytes_.size() && bytes_[position_] == kLineFeed) ++position_;
      return;
    }
  }
}
