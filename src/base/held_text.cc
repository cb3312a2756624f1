#include "base/held_text.h"

#include <algorithm>

#include "base/unicode.h"
#include "base/utf8.h"

std::size_t HeldPrefixLength(std::string_view text, std::size_t characters,
                             TextEncoding encoding) {
  if (encoding == TextEncoding::kAsRead) return std::min(text.size(), characters);
  return Utf8PrefixLength(text, characters);
}

std::size_t HeldWidth(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kAsRead) return text.size();
  return ClusterWidth(text);
}
