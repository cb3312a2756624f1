// Bringing a results file's bytes into the form the reader reads: UTF-16
// with its mark decoded, lone LFs made CR LF, UTF-8 in NFC, and what the
// bytes show of the file's encoding noted on the way.
#include "data/held_text_preparation.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "base/unicode.h"
#include "base/utf8.h"
#include "console/console.h"
#include "data/byte_words.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

}  // namespace

namespace {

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
// When it is not, `failedAt` is where its first byte that is no UTF-8
// stands.
bool IsUtf8(std::string_view bytes, std::size_t from, bool& inNfc, bool& loneLineFeed,
            std::size_t& failedAt) {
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
      if (length == 0) {
        failedAt = at;
        return false;
      }
      if (nfc && !StaysInNfc(codePoint)) nfc = false;
      at += length;
    }
  }
  inNfc = nfc;
  loneLineFeed = lone != 0;
  return true;
}

// True for a frame, block or shading sign of code page 437 (B0 to DF).
// The lead bytes of two-byte UTF-8 are among them, and so are the
// continuation bytes from B0 on: a drawn frame ("─┐" is C4 BF) or shading
// ("█▓" is DB B2) can hold a well-formed sequence that no one wrote as
// UTF-8.
bool IsFrameSign(char byte) {
  const unsigned char value = static_cast<unsigned char>(byte);
  return value >= 0xB0 && value <= 0xDF;
}

bool IsAsciiLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// True when every byte of the sequence is a frame or block sign in code
// page 437.
bool AllFrameSigns(std::string_view bytes, std::size_t at, std::size_t length) {
  for (std::size_t i = at; i < at + length; ++i) {
    if (!IsFrameSign(bytes[i])) return false;
  }
  return true;
}

// Whether a neighbour of a sequence belongs to a word: an ASCII letter, or
// a well-formed sequence beyond ASCII that is not made of frame signs
// alone. The neighbour before ends at `end` (exclusive), the one after
// begins at `at`.
bool WordBefore(std::string_view bytes, std::size_t end) {
  if (end == 0) return false;
  if (IsAsciiLetter(bytes[end - 1])) return true;
  for (std::size_t length = 2; length <= 4 && length <= end; ++length) {
    uint32_t codePoint = 0;
    if (Utf8Sequence(bytes, end - length, codePoint) == length) {
      return !AllFrameSigns(bytes, end - length, length);
    }
  }
  return false;
}

bool WordAfter(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return false;
  if (IsAsciiLetter(bytes[at])) return true;
  uint32_t codePoint = 0;
  const std::size_t length = Utf8Sequence(bytes, at, codePoint);
  return length >= 2 && !AllFrameSigns(bytes, at, length);
}

}  // namespace

bool WrittenAsUtf8(std::string_view bytes, std::size_t at) {
  uint32_t codePoint = 0;
  const std::size_t length = Utf8Sequence(bytes, at, codePoint);
  if (length < 2) return false;
  const unsigned char second = static_cast<unsigned char>(bytes[at + 1]);
  const bool before = WordBefore(bytes, at);
  const bool after = WordAfter(bytes, at + length);
  if (length == 2) {
    // A frame sign right before a letter of code page 437 (80 to A5): "├ä"
    // is "ä", "╨ÿ" the first half of "И".
    if (second <= 0xA5) return true;
    // Before one of its signs ª º ¿ ⌐ ¬ ½ ¼ ¡ « » ("├⌐" is "é"): in a word.
    if (second <= 0xAF) return before || after;
    // Two frame signs ("├╝" is "ü"): inside a word, a letter on both sides.
    return before && after;
  }
  // A Greek letter, ß or a mathematical sign of code page 437 followed by
  // two or three letters or signs of its upper half: no one writes that,
  // unless they are all frame signs, which a word must stand beside.
  return !AllFrameSigns(bytes, at + 1, length - 1) || before || after;
}

namespace {

// Whether a text that failed the UTF-8 test holds at least one sequence
// that was written as UTF-8 (WrittenAsUtf8): the bytes of an old editor
// pasted into a UTF-8 file. A UTF-8 byte-order mark at its start says so
// too. Only a byte from C0 on can begin a sequence, and the bytes of code
// page 437 text are rarely such: the rest is passed a word at a time.
bool HoldsUtf8(std::string_view bytes, std::size_t from) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
  const std::size_t size = bytes.size();
  std::size_t at = from;
  while (at < size) {
    uint64_t word;
    while (at + 8 <= size) {
      std::memcpy(&word, bytes.data() + at, 8);
      if ((word & (word << 1) & 0x8080808080808080u) != 0) break;
      at += 8;
    }
    for (const std::size_t end = std::min(size, at + 8); at < end; ++at) {
      if (static_cast<unsigned char>(bytes[at]) >= 0xC0 && WrittenAsUtf8(bytes, at)) return true;
    }
  }
  return false;
}

// Whether the file ends inside the character whose lead byte stands at
// `damage`: its continuation bytes, too few, run into the end.
bool CutAtEnd(std::string_view bytes, std::size_t damage) {
  const unsigned lead = static_cast<unsigned char>(bytes[damage]);
  const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC2 || lead > 0xF4 || damage + needed <= bytes.size()) return false;
  for (std::size_t at = damage + 1; at < bytes.size(); ++at) {
    if (!IsUtf8Continuation(bytes[at])) return false;
  }
  return true;
}

// UTF-16 of one order without its mark: the first line (up to its first CR
// or LF) has at least two characters, each a NUL byte in its second (little
// endian) or first (big endian) place and another byte in the other.
Utf16Order Utf16WithoutMark(std::string_view bytes) {
  std::size_t end = 0;
  while (end < bytes.size() && bytes[end] != kCarriageReturn && bytes[end] != kLineFeed) ++end;
  // In big-endian order the NUL of the line end's own unit stands in the line.
  const std::string_view line = bytes.substr(0, end);
  auto nulAt = [&](std::size_t parity) {
    if (line.size() < 4) return false;
    for (std::size_t at = 0; at + 1 < line.size(); at += 2) {
      if (line[at + parity] != '\0' || line[at + 1 - parity] == '\0') return false;
    }
    return true;
  };
  if (line.size() % 2 == 0 && nulAt(1)) return Utf16Order::kLittleEndian;
  if (line.size() % 2 == 1 && line.back() == '\0' && nulAt(0)) return Utf16Order::kBigEndian;
  return Utf16Order::kNone;
}

// The mark of UTF-32LE, FF FE 00 00, followed by UTF-32LE: whole characters
// of four bytes, each a code point (at most U+10FFFF, no surrogate). The
// mark is also that of UTF-16LE followed by U+0000, and a text of such
// characters could be UTF-16 too, every second character a control below
// U+0011: read as that, it would be no text anyone saves.
bool IsUtf32LeWithMark(std::string_view bytes) {
  if (bytes.compare(0, 4, std::string_view("\xFF\xFE\0\0", 4)) != 0 || bytes.size() % 4 != 0) {
    return false;
  }
  for (std::size_t at = 4; at < bytes.size(); at += 4) {
    const uint32_t codePoint = uint32_t{static_cast<unsigned char>(bytes[at])} |
                               uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8 |
                               uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 16 |
                               uint32_t{static_cast<unsigned char>(bytes[at + 3])} << 24;
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
  }
  return true;
}

// UTF-32 of one order: its mark at the start, or a first line (up to its
// first CR or LF) of at least two characters, each three NUL bytes and
// another (little endian: the other byte first; big endian: last, and the
// NULs of the line end's own character stand in the line).
Utf16Order Utf32Order(std::string_view bytes, bool& withMark) {
  withMark = true;
  if (IsUtf32LeWithMark(bytes)) return Utf16Order::kLittleEndian;
  if (bytes.compare(0, 4, std::string_view("\0\0\xFE\xFF", 4)) == 0) return Utf16Order::kBigEndian;
  withMark = false;
  std::size_t end = 0;
  while (end < bytes.size() && bytes[end] != kCarriageReturn && bytes[end] != kLineFeed) ++end;
  const std::string_view line = bytes.substr(0, end);
  auto characters = [&](std::size_t place, std::size_t from) {
    if (line.size() < from + 8) return false;
    for (std::size_t at = from; at + 4 <= line.size(); at += 4) {
      for (std::size_t i = 0; i < 4; ++i) {
        if ((line[at + i] == '\0') != (i != place)) return false;
      }
    }
    return true;
  };
  if (line.size() % 4 == 0 && characters(0, 0)) return Utf16Order::kLittleEndian;
  if (line.size() % 4 == 3 && line.substr(line.size() - 3) == std::string_view("\0\0\0", 3) &&
      characters(3, 0)) {
    return Utf16Order::kBigEndian;
  }
  return Utf16Order::kNone;
}

// The offset in the held text of a byte of the file: every LF that does not
// follow a CR gets a CR before it.
std::size_t HeldOffset(std::string_view bytes, std::size_t at) {
  std::size_t held = at;
  for (std::size_t lf = bytes.find(kLineFeed); lf < at; lf = bytes.find(kLineFeed, lf + 1)) {
    if (lf == 0 || bytes[lf - 1] != kCarriageReturn) ++held;
  }
  return held;
}

}  // namespace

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
  std::size_t damage = 0;
  if (above127) {
    bool loneAfter = false;
    form.fromUtf8 = IsUtf8(bytes, firstHigh, inNfc, loneAfter, damage);
    if (!form.fromUtf8) loneAfter = HasLoneLineFeed(bytes, firstHigh, bytes.size());
    loneLineFeed = loneLineFeed || loneAfter;
  }
  if (!form.fromUtf8) {
    // Only a file that is not UTF-8 pays for these looks.
    if (above127) {
      if (HoldsUtf8(bytes, firstHigh)) {
        form.cutAtEnd = CutAtEnd(bytes, damage);
        form.damagedAt = loneLineFeed ? HeldOffset(bytes, damage) : damage;
        form.damagedByte = static_cast<unsigned char>(bytes[damage]);
      }
    }
    form.utf16WithoutMark = Utf16WithoutMark(bytes);
    form.utf32 = Utf32Order(bytes, form.utf32Mark);
  }
  // A UTF-8 byte-order mark is no text, whatever follows it.
  const std::size_t from = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (form.damagedAt != kNoPlace) form.damagedAt -= from;
  if (!loneLineFeed && !form.fromUtf8 && from == 0) return form;

  std::size_t at = 0;
  if (loneLineFeed) {
    std::string held;
    held.reserve(bytes.size() + bytes.size() / 8 + 16);
    // A line at a time: the bytes up to the next LF as they are, then the
    // LF, read as the CR LF it stands for when no CR comes before it.
    for (at = from; at < bytes.size();) {
      const void* found = std::memchr(bytes.data() + at, kLineFeed, bytes.size() - at);
      const std::size_t end =
          found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
      held.append(bytes, at, end - at);
      if (end == bytes.size()) break;
      if (end == 0 || bytes[end - 1] != kCarriageReturn) held += kCarriageReturn;
      held += kLineFeed;
      at = end + 1;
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

void DecodeUtf16File(std::string& bytes, TextPreparation& form) {
  if (bytes.size() < 2) return;
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  const unsigned char second = static_cast<unsigned char>(bytes[1]);
  Utf16Order order = Utf16Order::kNone;
  if (first == 0xFF && second == 0xFE) order = Utf16Order::kLittleEndian;
  if (first == 0xFE && second == 0xFF) order = Utf16Order::kBigEndian;
  if (order == Utf16Order::kNone) return;
  // A Ctrl-Z byte after the text ends it, as after any text.
  if (bytes.size() % 2 == 1 && bytes.back() == kEndOfData) bytes.pop_back();
  if (IsUtf32LeWithMark(bytes)) return;
  const bool big = order == Utf16Order::kBigEndian;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  auto unit = [&](std::size_t at) -> uint32_t {
    return big ? uint32_t{in[at]} << 8 | in[at + 1] : uint32_t{in[at + 1]} << 8 | in[at];
  };
  // A unit takes at most three bytes in UTF-8 (a pair of them four): the
  // text is written into room of that size, then cut to what it took.
  std::string text((bytes.size() / 2) * 3, '\0');
  char* out = text.data();
  std::size_t breakAt = kNoPlace;
  // Four ASCII units at a time: the high byte of each NUL, its low byte
  // below 128.
  const uint64_t notAscii = big ? 0x80FF80FF80FF80FFu : 0xFF80FF80FF80FF80u;
  for (std::size_t at = 2; at < bytes.size(); at += 2) {
    while (at + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, in + at, 8);
      if ((word & notAscii) != 0) break;
      const int shift = big ? 8 : 0;
      out[0] = static_cast<char>(word >> shift);
      out[1] = static_cast<char>(word >> (16 + shift));
      out[2] = static_cast<char>(word >> (32 + shift));
      out[3] = static_cast<char>(word >> (48 + shift));
      out += 4;
      at += 8;
    }
    if (at >= bytes.size()) break;
    if (at + 1 >= bytes.size()) {
      breakAt = at;
      form.utf16OddLength = true;
      break;
    }
    uint32_t codePoint = unit(at);
    if (codePoint < 0x80) {
      *out++ = static_cast<char>(codePoint);
      continue;
    }
    if (codePoint < 0x800) {
      *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
      *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
      continue;
    }
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
      breakAt = at;
      break;
    }
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      const uint32_t low = at + 3 < bytes.size() ? unit(at + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        breakAt = at;
        break;
      }
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
      *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
      *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
      continue;
    }
    *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  if (breakAt == kNoPlace) {
    text.resize(static_cast<std::size_t>(out - text.data()));
    form.fromUtf16 = order;
    bytes.swap(text);
    return;
  }
  // Read byte for byte, as a file without the mark is; the break is told
  // where an editor shows it in the UTF-16 text.
  form.utf16BreakLine = 1;
  form.utf16BreakColumn = 1;
  for (std::size_t at = 2; at < breakAt; at += 2) {
    const uint32_t code = unit(at);
    if (code == 0x0D || code == 0x0A) {
      if (code == 0x0D && at + 2 < breakAt && unit(at + 2) == 0x0A) at += 2;
      ++form.utf16BreakLine;
      form.utf16BreakColumn = 1;
    } else if (code < 0xDC00 || code > 0xDFFF) {
      ++form.utf16BreakColumn;  // a pair's second unit adds nothing
    }
  }
  form.brokenUtf16 = order;
  form.utf16BreakByte = breakAt;
  form.utf16BreakAt = HeldOffset(bytes, breakAt);
}
