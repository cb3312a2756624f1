#include "base/code_page.h"

#include "base/utf8.h"

std::string CodePage437ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(text, CodePage437Character(static_cast<unsigned char>(c)));
  return text;
}
