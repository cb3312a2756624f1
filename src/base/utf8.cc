#include "base/utf8.h"

#include <bit>
#include <cstring>

std::size_t Utf8CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) count += IsUtf8Continuation(byte) ? 0 : 1;
  return count;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t characters) {
  // A character takes at least one byte: a text of no more bytes is whole.
  if (text.size() <= characters) return text.size();
  std::size_t at = 0;
  // Eight bytes at a time while they hold fewer first bytes than are left
  // to count; a first byte is any but 10xxxxxx: bit 7 clear or bit 6 set.
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    const uint64_t first = (~word | word << 1) & 0x8080808080808080u;
    const auto count = static_cast<std::size_t>(std::popcount(first));
    if (count >= characters) break;
    characters -= count;
  }
  for (; at < text.size(); ++at) {
    if (!IsUtf8Continuation(text[at])) {
      if (characters == 0) break;
      --characters;
    }
  }
  return at;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
