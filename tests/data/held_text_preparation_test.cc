// What the reader makes of a file's bytes before it reads them: the held
// text, and what was noted of its encoding on the way.
#include "data/held_text_preparation.h"

#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "base/utf8.h"
#include "console/console.h"
#include "support/fake_terminal.h"

namespace {

// What PrepareHeldText makes of a file: the held text, and whether it came
// from UTF-8.
TEST(PrepareHeldText, LoneLineFeedsBecomeCrLfAndUtf8BecomesNfc) {
  struct Case {
    const char* what;
    std::string bytes, held;
    bool fromUtf8;
  };
  const Case kCases[] = {
      {"CR LF only: untouched", " A\r\n B\r\n", " A\r\n B\r\n", false},
      {"CR only: untouched", " A\r B\r", " A\r B\r", false},
      {"LF only", " A\n B\n", " A\r\n B\r\n", false},
      {"LF first", "\nA", "\r\nA", false},
      {"mixed: the LF after a CR stays", "A\r\nB\nC\r\r\n\n", "A\r\nB\r\nC\r\r\n\r\n", false},
      {"code page 437 umlauts: bytes as they are", " \x84\x81\xE1\r\n", " \x84\x81\xE1\r\n", false},
      {"code page 437 with LF", " \x84\n", " \x84\r\n", false},
      {"UTF-8 umlauts", " M\xC3\xBCller \xC3\x9F\r\n", " M\xC3\xBCller \xC3\x9F\r\n", true},
      {"UTF-8 with LF", "\xC3\xA4\n", "\xC3\xA4\r\n", true},
      {"a byte-order mark is dropped", "\xEF\xBB\xBF A\r\n", " A\r\n", true},
      {"a byte-order mark alone", "\xEF\xBB\xBF", "", true},
      {"a byte-order mark with LF", "\xEF\xBB\xBF A\n", " A\r\n", true},
      {"a byte-order mark inside is a character", "A\xEF\xBB\xBF", "A\xEF\xBB\xBF", true},
      {"every script kept", "\xC5\x8C\n\xE2\x82\xAC\xF0\x9F\x98\x80x\xE7\x8E\x8B",
       "\xC5\x8C\r\n\xE2\x82\xAC\xF0\x9F\x98\x80x\xE7\x8E\x8B", true},
      {"U+10FFFF is valid", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", true},
      {"NFD becomes NFC: e and a combining acute", " Jose\xCC\x81\r\n", " Jos\xC3\xA9\r\n", true},
      {"NFC at the very start", "A\xCC\x8A", "\xC3\x85", true},
      {"two marks in canonical order", "q\xCC\x87\xCC\xA3", "q\xCC\xA3\xCC\x87", true},
      {"two marks composed with their letter", "u\xCC\x88\xCC\x81", "\xC7\x98", true},
      {"one mark composed, the other left", "o\xCC\x88\xCC\x81", "\xC3\xB6\xCC\x81", true},
      {"a mark before a letter with a mark below", "d\xCC\x87\xCC\xA3", "\xE1\xB8\x8D\xCC\x87", true},
      {"a singleton: the Kelvin sign is K", "1\xE2\x84\xAA", "1K", true},
      {"Hangul jamo become a syllable", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80", true},
      {"a mark after a line end stays alone", "\n\xCC\x81", "\r\n\xCC\x81", true},
      {"overlong: no UTF-8", "\xC0\xAF\n", "\xC0\xAF\r\n", false},
      {"overlong of three bytes", "\xE0\x80\xAF", "\xE0\x80\xAF", false},
      {"overlong of four bytes", "\xF0\x80\x80\xAF", "\xF0\x80\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", false},
      {"a cut sequence at the end", "\xC3\xA4\xC3", "\xC3\xA4\xC3", false},
      {"a lone continuation byte", "\xC3\xA4\x80", "\xC3\xA4\x80", false},
      {"a lead byte F5", "\xF5\x80\x80\x80", "\xF5\x80\x80\x80", false},
      {"NFD in a file that is no UTF-8 stays", "e\xCC\x81\xFF", "e\xCC\x81\xFF", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.bytes;
    TextPreparation form = PrepareHeldText(bytes);
    EXPECT_EQ(c.held, bytes);
    EXPECT_EQ(c.fromUtf8, form.fromUtf8);
  }
}

// A break pressed while a long text is brought into NFC is heard at the
// console between the pieces of the work, as between those of the read.
TEST(PrepareHeldText, BreakIsHeardWhileALongTextIsNormalized) {
  FakeTerminal terminal;
  terminal.hasDisplay = false;
  Console console(terminal);
  SetConsole(&console);
  int queries = 0;
  terminal.onBreakQuery = [&] { terminal.breakPending = ++queries == 2; };
  std::string bytes = " 1 a";
  for (int i = 0; i < 1 << 20; ++i) bytes += "\xCC\x81\xCC\xA3";  // 4 MiB, not in NFC
  EXPECT_THROW(PrepareHeldText(bytes), UserBreak);
  EXPECT_EQ(2, queries);
  SetConsole(nullptr);
}

// The UTF-8 test looks for a lone LF on its way, eight bytes at a time:
// an LF, with or without its CR, at every place of a UTF-8 text, so that
// it stands at every place of a word and next to a character beyond ASCII.
TEST(PrepareHeldText, ALoneLineFeedIsFoundWhereverItStandsInUtf8) {
  const std::string kText =
      " \xC3\xA4" "bcdefghijklmnopqrstu\xCE\xB1\xCE\xB2vwxyz0123456789\xE7\x8E\x8B";
  for (std::size_t at = 0; at <= kText.size(); ++at) {
    if (at < kText.size() && IsUtf8Continuation(kText[at])) continue;
    for (bool withCr : {false, true}) {
      SCOPED_TRACE(testing::Message() << "LF at " << at << (withCr ? " after a CR" : ""));
      const std::string before = kText.substr(0, at);
      const std::string after = kText.substr(at);
      std::string bytes = before + (withCr ? "\r\n" : "\n") + after;
      EXPECT_TRUE(PrepareHeldText(bytes).fromUtf8);
      EXPECT_EQ(before + "\r\n" + after, bytes);
    }
  }
  // A CR not followed by its LF leaves a later LF alone.
  std::string bytes = "abcdefg\rh\xC3\xA4ijklmnop\nq";
  EXPECT_TRUE(PrepareHeldText(bytes).fromUtf8);
  EXPECT_EQ("abcdefg\rh\xC3\xA4ijklmnop\r\nq", bytes);
}

// A file that is not UTF-8 is looked at for the UTF-8 it breaks (only when
// it holds a well-formed sequence beyond ASCII) and for UTF-16 without its
// mark; the place is one of the held text, after the LFs got their CRs.
TEST(PrepareHeldText, NotesWhereUtf8BreaksAndUtf16WithoutItsMark) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t damagedAt;
    unsigned char damagedByte;
    bool cut;
    Utf16Order withoutMark;
  };
  const std::size_t kNone = kNoPlace;
  const Case kCases[] = {
      {"valid UTF-8", " J\xC3\xBCrgen\r\n", kNone, 0, false, Utf16Order::kNone},
      {"code page 437 umlauts alone", " J\x81rgen Gro\xE1\r\n", kNone, 0, false, Utf16Order::kNone},
      {"a Windows-1252 byte after UTF-8", " \xC3\xA4 Gr\xFC\xDF" "er\r\n", 6, 0xFC, false,
       Utf16Order::kNone},
      {"the UTF-8 after the break", " Gr\xFC\r\n \xC3\xA4\r\n", 3, 0xFC, false, Utf16Order::kNone},
      {"counted in the held text: two LFs before it", " \xC3\xA4\n 3\n \xFC\n", 10, 0xFC, false,
       Utf16Order::kNone},
      {"cut inside the last character", "\xC3\xA4\xE2\x82", 2, 0xE2, true, Utf16Order::kNone},
      {"a lead byte in the middle is no cut", "\xC3\xA4\xE2\x82 x", 2, 0xE2, false, Utf16Order::kNone},
      {"a lone continuation byte at the end", "\xC3\xA4\x80", 2, 0x80, false, Utf16Order::kNone},
      {"a frame of code page 437 holds C4 BF, which is no UTF-8 written",
       "* \xDA\xC4\xC4\xBF\r\n \xC9\xCD\xCD\xBB M\x81ller\r\n", kNone, 0, false, Utf16Order::kNone},
      {"an overlong form alone is no damaged UTF-8", "\xC0\xAF\n", kNone, 0, false, Utf16Order::kNone},
      {"shading of code page 437 holds DB B2", "* \xDB\xB2\xB1\xB0 Saison \x81\r\n", kNone, 0, false,
       Utf16Order::kNone},
      {"a lone frame piece after a blank holds C4 B4", " Partie \xC4\xB4 1 \x81\r\n", kNone, 0, false,
       Utf16Order::kNone},
      {"two frame signs inside a word are UTF-8", " J\xC3\xBCrgen Gr\xFC\r\n", 11, 0xFC, false,
       Utf16Order::kNone},
      {"a byte-order mark says UTF-8, and is gone from the held text", "\xEF\xBB\xBF* x\r\n \xFC\r\n",
       6, 0xFC, false, Utf16Order::kNone},
      {"UTF-16LE without its mark", std::string(" \0P\0a\0\r\0\n\0", 10), kNone, 0, false,
       Utf16Order::kLittleEndian},
      {"UTF-16BE without its mark", std::string("\0 \0P\0a\0\r\0\n", 10), kNone, 0, false,
       Utf16Order::kBigEndian},
      {"one NUL is no UTF-16", std::string(" A\0B\r\n", 6), kNone, 0, false, Utf16Order::kNone},
      {"a first line of one character is too short", std::string(" \0\r\0", 4), kNone, 0, false,
       Utf16Order::kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.bytes;
    const TextPreparation form = PrepareHeldText(bytes);
    EXPECT_EQ(c.damagedAt, form.damagedAt);
    if (c.damagedAt != kNone) {
      EXPECT_EQ(c.damagedByte, form.damagedByte);
      EXPECT_EQ(static_cast<char>(c.damagedByte), bytes[form.damagedAt]);
    }
    EXPECT_EQ(c.cut, form.cutAtEnd);
    EXPECT_EQ(c.withoutMark, form.utf16WithoutMark);
  }
}

// UTF-16 with its mark, of either order, becomes UTF-8; a text that breaks
// UTF-16 stays as it is, and the break is noted.
TEST(DecodeUtf16File, StrictUtf16BecomesUtf8AndABreakIsNoted) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;  // what the bytes become
    Utf16Order from, broken;
    std::size_t breakByte;
    bool oddLength;
  };
  const Case kCases[] = {
      {"little endian", std::string("\xFF\xFE \0\xFC\0\r\0\n\0", 10), " \xC3\xBC\r\n",
       Utf16Order::kLittleEndian, Utf16Order::kNone, 0, false},
      {"big endian", std::string("\xFE\xFF\0 \x20\xAC", 6), " \xE2\x82\xAC", Utf16Order::kBigEndian,
       Utf16Order::kNone, 0, false},
      {"a surrogate pair", "\xFF\xFE\x3C\xD8\xB2\xDF", "\xF0\x9F\x8E\xB2", Utf16Order::kLittleEndian,
       Utf16Order::kNone, 0, false},
      {"the mark alone", "\xFF\xFE", "", Utf16Order::kLittleEndian, Utf16Order::kNone, 0, false},
      {"a NUL character is kept", std::string("\xFF\xFE" "A\0\0\0", 6), std::string("A\0", 2),
       Utf16Order::kLittleEndian, Utf16Order::kNone, 0, false},
      {"the mark of UTF-32LE: untouched", std::string("\xFF\xFE\0\0 \0\0\0", 8),
       std::string("\xFF\xFE\0\0 \0\0\0", 8), Utf16Order::kNone, Utf16Order::kNone, 0, false},
      {"the mark before U+0000 and no whole UTF-32 after it: UTF-16",
       std::string("\xFF\xFE\0\0\r\0" "2\0\n\0", 10), std::string("\0\r2\n", 4),
       Utf16Order::kLittleEndian, Utf16Order::kNone, 0, false},
      {"a Ctrl-Z byte after the text is dropped", std::string("\xFF\xFE" "A\0\x1A", 5), "A",
       Utf16Order::kLittleEndian, Utf16Order::kNone, 0, false},
      {"odd length", std::string("\xFF\xFE" "A\0B", 5), std::string("\xFF\xFE" "A\0B", 5),
       Utf16Order::kNone, Utf16Order::kLittleEndian, 4, true},
      {"a lone low surrogate", std::string("\xFE\xFF\0A\xDC\0", 6), std::string("\xFE\xFF\0A\xDC\0", 6),
       Utf16Order::kNone, Utf16Order::kBigEndian, 4, false},
      {"a high surrogate at the end", std::string("\xFF\xFE\x3C\xD8", 4), std::string("\xFF\xFE\x3C\xD8", 4),
       Utf16Order::kNone, Utf16Order::kLittleEndian, 2, false},
      {"a high surrogate before a letter", std::string("\xFF\xFE\x3C\xD8" "A\0", 6),
       std::string("\xFF\xFE\x3C\xD8" "A\0", 6), Utf16Order::kNone, Utf16Order::kLittleEndian, 2,
       false},
      {"no mark: untouched", std::string(" \0A\0", 4), std::string(" \0A\0", 4), Utf16Order::kNone,
       Utf16Order::kNone, 0, false},
      {"the UTF-8 mark: untouched", "\xEF\xBB\xBF A", "\xEF\xBB\xBF A", Utf16Order::kNone,
       Utf16Order::kNone, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.bytes;
    TextPreparation form;
    DecodeUtf16File(bytes, form);
    EXPECT_EQ(c.text, bytes);
    EXPECT_EQ(c.from, form.fromUtf16);
    EXPECT_EQ(c.broken, form.brokenUtf16);
    if (c.broken != Utf16Order::kNone) {
      EXPECT_EQ(c.breakByte, form.utf16BreakByte);
      EXPECT_EQ(c.oddLength, form.utf16OddLength);
    }
  }
}

}  // namespace
