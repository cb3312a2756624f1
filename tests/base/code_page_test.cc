// The code page tables: code page 437 and Windows-1252 byte by byte, and the
// German umlauts with their bytes.
#include "base/code_page.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/unicode.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The character that the system's own converter gives for one byte of a
// code page: 0 when it finds none, -1 when the system has no converter
// for the code page.
long SystemCharacter(const char* iconvName, unsigned windowsCodePage, unsigned char byte) {
#if defined(_WIN32)
  (void)iconvName;
  const char in = static_cast<char>(byte);
  wchar_t out[2] = {0, 0};
  const int made =
      ::MultiByteToWideChar(windowsCodePage, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
  if (made == 0) return ::GetLastError() == ERROR_INVALID_PARAMETER ? -1 : 0;
  return made == 1 ? static_cast<long>(out[0]) : 0;
#else
  (void)windowsCodePage;
  iconv_t converter = ::iconv_open("UTF-32LE", iconvName);
  if (converter == reinterpret_cast<iconv_t>(-1)) return -1;
  char in = static_cast<char>(byte);
  unsigned char out[8] = {};
  char* inAt = &in;
  char* outAt = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t done = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1) || outLeft != sizeof out - 4) return 0;
  return static_cast<long>(out[0] | (out[1] << 8) | (out[2] << 16) |
                           (static_cast<uint32_t>(out[3]) << 24));
#endif
}

// Code points written as numbers, apart from the table's own characters.
TEST(CodePage437Character, KnownBytes) {
  struct Case {
    unsigned char byte;
    uint32_t codePoint;
  };
  const Case kCases[] = {
      {0x00, 0x0000}, {0x1F, 0x001F}, {'A', 0x0041}, {0x7F, 0x007F},  // ASCII as itself
      {0x80, 0x00C7}, {0x81, 0x00FC}, {0x84, 0x00E4}, {0x8E, 0x00C4}, {0x94, 0x00F6},
      {0x99, 0x00D6}, {0x9A, 0x00DC}, {0x9E, 0x20A7}, {0x9F, 0x0192}, {0xA9, 0x2310},
      {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588},
      {0xDF, 0x2580}, {0xE0, 0x03B1}, {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xED, 0x03C6},
      {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFC, 0x207F}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(c.codePoint, static_cast<uint32_t>(CodePage437Character(c.byte)));
  }
}

// Each byte from 80 on has a character of its own beyond ASCII, which a
// terminal shows in one cell, and the character leads back to the byte.
TEST(CodePage437Character, EveryHighByteRoundTrips) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    const unsigned char byte = static_cast<unsigned char>(b);
    const char32_t character = CodePage437Character(byte);
    EXPECT_GE(static_cast<uint32_t>(character), 0xA0u);
    EXPECT_EQ(byte, CodePage437Byte(character));
    EXPECT_TRUE(TakesOneCell(character));
  }
  for (char32_t none : {U'A', U'\u0000', U'\u20AC', U'\u00C0', U'\u00E3'}) {
    EXPECT_EQ(0, CodePage437Byte(none)) << static_cast<uint32_t>(none);
  }
}

TEST(Windows1252Character, EveryByte) {
  // The five bytes that Windows-1252 leaves without a character.
  for (unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(0u, static_cast<uint32_t>(Windows1252Character(byte))) << static_cast<int>(byte);
  }
  struct Case {
    unsigned char byte;
    uint32_t codePoint;
  };
  const Case kCases[] = {
      {0x80, 0x20AC}, {0x84, 0x201E}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x93, 0x201C},
      {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xE4, 0x00E4}, {0xDF, 0x00DF},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.codePoint, static_cast<uint32_t>(Windows1252Character(c.byte)))
        << static_cast<int>(c.byte);
  }
  // ASCII and the bytes from A0 on are the code points of their own values.
  for (int b = 0; b < 0x100; ++b) {
    if (b >= 0x80 && b < 0xA0) continue;
    EXPECT_EQ(static_cast<uint32_t>(b),
              static_cast<uint32_t>(Windows1252Character(static_cast<unsigned char>(b))));
  }
}

// Every byte from 80 on, against the converter of the system the tests run
// on (iconv of the C library, or Windows' own code pages).
TEST(CodePages, AgreeWithTheSystemsConverter) {
  if (SystemCharacter("IBM437", 437, 0x80) < 0 || SystemCharacter("CP1252", 1252, 0x80) < 0) {
    GTEST_SKIP() << "no converter for code page 437 or Windows-1252";
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    const unsigned char byte = static_cast<unsigned char>(b);
    EXPECT_EQ(SystemCharacter("IBM437", 437, byte),
              static_cast<long>(CodePage437Character(byte)));
    const long inWindows = static_cast<long>(Windows1252Character(byte));
    // Windows gives the bytes without a character the C1 control of
    // their value instead of refusing them.
#if defined(_WIN32)
    if (inWindows == 0) continue;
#endif
    EXPECT_EQ(SystemCharacter("CP1252", 1252, byte), inWindows);
  }
}

TEST(CodePage437ToUtf8, EveryByteAsItsCharacter) {
  EXPECT_EQ("", CodePage437ToUtf8(""));
  EXPECT_EQ("M\u00FCller \u2554\u2550\u2557 \u00DF", CodePage437ToUtf8("M\x81ller \xC9\xCD\xBB \xE1"));
  EXPECT_EQ(std::string("a\0\x1F\x7F", 4), CodePage437ToUtf8(std::string("a\0\x1F\x7F", 4)));
}

// The seven letters, each by its character, with the bytes of code page 437
// that the warnings and the HTML ranking list know them by.
TEST(FindGermanLetter, TheUmlautsAndSharpS) {
  struct Case {
    uint32_t codePoint;
    unsigned char codePage437;
    const char* spelledOut;
    const char* htmlEntity;
  };
  const Case kCases[] = {
      {0xE4, 0x84, "ae", "&auml;"}, {0xF6, 0x94, "oe", "&ouml;"}, {0xFC, 0x81, "ue", "&uuml;"},
      {0xC4, 0x8E, "Ae", "&Auml;"}, {0xD6, 0x99, "Oe", "&Ouml;"}, {0xDC, 0x9A, "Ue", "&Uuml;"},
      {0xDF, 0xE1, "ss", "&szlig;"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spelledOut);
    const GermanLetter* letter = FindGermanLetter(c.codePoint);
    ASSERT_NE(nullptr, letter);
    EXPECT_EQ(c.spelledOut, letter->spelledOut);
    EXPECT_EQ(c.htmlEntity, letter->htmlEntity);
    EXPECT_EQ(c.codePage437, CodePage437Byte(letter->character));
  }
  // Neighbours of the seven, and their bytes in code page 437 read as code
  // points, are none of them.
  for (uint32_t other : {0x61u, 0xC3u, 0xC5u, 0xE1u, 0xE9u, 0xFDu, 0x84u, 0x81u, 0x0u}) {
    EXPECT_EQ(nullptr, FindGermanLetter(other)) << other;
  }
}

}  // namespace
