#include "data/results_input.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/runtime_error.h"
#include "base/utf8.h"
#include "data/byte_words.h"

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

// The first CR or end-of-data byte in bytes [from, to), or `to`: eight
// bytes at a time (a name or title is a word or a few), the rest byte by
// byte.
std::size_t TextEnd(std::string_view bytes, std::size_t from, std::size_t to) {
  for (; from + 8 <= to; from += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + from, 8);
    const uint64_t stops = BytesEqual(word, kCarriageReturn) | BytesEqual(word, kEndOfData);
    if (stops != 0) return from + static_cast<std::size_t>(std::countr_zero(stops) / 8);
  }
  while (from < to && bytes[from] != kCarriageReturn && bytes[from] != kEndOfData) ++from;
  return from;
}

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
    // The digits are a 32-bit two's-complement pattern ($FFFFFFFF is -1),
    // and "-" negates it in 32-bit arithmetic (-$FFFFFFFF is 1, -$80000000
    // is itself); the unsigned negation keeps that wrap defined.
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

NumberForm ClassifyNumberToken(std::string_view token) {
  int32_t value = 0;
  return ScanToken(token, value);
}

TextPreparation ResultsInput::Start(std::string bytes) {
  bytes_ = std::move(bytes);
  TextPreparation utf16;
  DecodeUtf16File(bytes_, utf16);
  if (!bytes_.empty() && bytes_.back() == kEndOfData) bytes_.pop_back();
  position_ = 0;
  tokenStart_ = 0;
  TextPreparation form = PrepareHeldText(bytes_);
  form.fromUtf16 = utf16.fromUtf16;
  form.brokenUtf16 = utf16.brokenUtf16;
  form.utf16BreakAt = utf16.utf16BreakAt;
  form.utf16BreakByte = utf16.utf16BreakByte;
  form.utf16OddLength = utf16.utf16OddLength;
  form.utf16BreakLine = utf16.utf16BreakLine;
  form.utf16BreakColumn = utf16.utf16BreakColumn;
  if (utf16.brokenUtf16 != Utf16Order::kNone) {
    // The break says more than the UTF-8 that such bytes happen to break.
    form.damagedAt = kNoPlace;
    form.utf16WithoutMark = Utf16Order::kNone;
  }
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
  position_ = TextEnd(bytes_, start, end);
  return std::string_view(bytes_).substr(start, position_ - start);
}

// A character is its first byte and the continuation bytes after it; the
// limit counts first bytes, so the text ends before a whole character.
std::string_view ResultsInput::ReadUtf8Text(std::size_t limit) {
  const std::size_t start = position_;
  // The line's end within the most bytes that `limit` characters can take,
  // then the first `limit` characters of that piece.
  const std::size_t most = std::min(bytes_.size() - start, 4 * limit);
  std::size_t end = TextEnd(bytes_, start, start + most);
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
  // Most tokens are a few decimal digits up to a blank or the line's end:
  // their value is made on the way. Anything else (a sign, a tenth digit,
  // another byte) is read from the token's start as every token is.
  {
    std::size_t at = start;
    int32_t value = 0;
    while (at < bytes_.size() && at - start < 9 && bytes_[at] >= '0' && bytes_[at] <= '9') {
      value = value * 10 + (bytes_[at] - '0');
      ++at;
    }
    if (at > start && (at == bytes_.size() || IsSpace(bytes_[at]))) {
      position_ = at;
      return value;
    }
  }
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
