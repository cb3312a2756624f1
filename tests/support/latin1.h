// ISO 8859-1 text as a UTF-8 results file or report holds it: what the
// tests and the fuzz target compare a UTF-8 run's bytes with.
#ifndef QUIRALEN_TESTS_SUPPORT_LATIN1_H_
#define QUIRALEN_TESTS_SUPPORT_LATIN1_H_

#include <string>
#include <string_view>

/// ISO 8859-1 text in UTF-8: each byte above 127 as its two-byte form.
inline std::string Utf8OfLatin1(std::string_view latin1) {
  std::string out;
  for (char c : latin1) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

#endif  // QUIRALEN_TESTS_SUPPORT_LATIN1_H_
