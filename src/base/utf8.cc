#include "base/utf8.h"

std::size_t Utf8CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) count += IsUtf8Continuation(byte) ? 0 : 1;
  return count;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t characters) {
  // A character takes at least one byte: a text of no more bytes is whole.
  if (text.size() <= characters) return text.size();
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    if (!IsUtf8Continuation(text[at])) {
      if (characters == 0) break;
      --characters;
    }
  }
  return at;
}
