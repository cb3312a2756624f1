// The byte primitives of the results file, on inputs that each show one
// rule: which bytes a primitive takes, where it stops, what it returns.
#include "data/results_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "console/console.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"

namespace {

struct NumberCase {
  const char* input;
  int32_t value;  // when error is 0
  int error;
  const char* rest;  // what is left to read after the number (error 0)
};

const std::string k32Zeros(32, '0');

const NumberCase kNumberCases[] = {
    {"42", 42, 0, ""},
    {" \t\r\n\x01\x1f" "42 A", 42, 0, " A"},  // every byte <= 32 but 26 skipped
    {"+7\r\n", 7, 0, "\r\n"},
    {"-7\t", -7, 0, "\t"},
    {"-0", 0, 0, ""},
    {"007", 7, 0, ""},
    {"2147483647", 2147483647, 0, ""},
    {"-2147483648", INT32_MIN, 0, ""},
    {"2147483648", 0, 106, ""},
    {"-2147483649", 0, 106, ""},
    {"99999999999999999999999999999999", 0, 106, ""},  // 32 digits
    {"$FF", 255, 0, ""},
    {"$ff", 255, 0, ""},
    {"+$aB", 171, 0, ""},
    {"-$FF", -255, 0, ""},
    {"$7FFFFFFF", INT32_MAX, 0, ""},
    {"$80000000", INT32_MIN, 0, ""},      // a two's-complement pattern
    {"$FFFFFFFF", -1, 0, ""},
    {"-$FFFFFFFF", 1, 0, ""},             // the pattern -1, negated
    {"-$80000000", INT32_MIN, 0, ""},     // negates to itself in 32 bits
    {"$00000000000000FF", 255, 0, ""},    // the value fits, not the digits
    {"$100000000", 0, 106, ""},
    {"", 0, 0, ""},                       // end of the file: no token
    {"   ", 0, 0, ""},
    {"\x1a" "5", 0, 0, "\x1a" "5"},       // byte 26 ends the data
    {"  \x1a" "5", 0, 0, "\x1a" "5"},
    {"5\x1a" "6", 5, 0, "\x1a" "6"},      // 26 is a byte <= 32: ends the token
    {"\xff", 0, 106, ""},                 // bytes above 127 belong to tokens
    {"+", 0, 106, ""},
    {"-", 0, 106, ""},
    {"$", 0, 106, ""},
    {"-$", 0, 106, ""},
    {"$-5", 0, 106, ""},
    {"--5", 0, 106, ""},
    {"+-5", 0, 106, ""},
    {"5-", 0, 106, ""},
    {"30A", 0, 106, ""},
    {"$1G", 0, 106, ""},
    {"0x10", 0, 106, ""},
    {"1e3", 0, 106, ""},
    {"1.5", 0, 106, ""},
    {"A", 0, 106, ""},
    {"*", 0, 106, ""},
    // Around the ninth digit, the last that short tokens take on their way.
    {"999999999 A", 999999999, 0, " A"},
    {"1000000000\r\n", 1000000000, 0, "\r\n"},
    {"0000000012", 12, 0, ""},
    {"99999999999", 0, 106, ""},
    {"12345678A", 0, 106, ""},
    {"123456789A", 0, 106, ""},
    {"12\xff", 0, 106, ""},
};

TEST(ReadNumber, Tokens) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    ResultsInput input;
    input.Start(c.input);
    int32_t value = 0;
    EXPECT_EQ(c.error, RuntimeErrorOf([&] { value = input.ReadNumber(); }));
    if (c.error == 0) {
      EXPECT_EQ(c.value, value);
      EXPECT_EQ(c.rest, input.Rest());
    }
  }
}

// What a token is, by the rules that ReadNumber reads it by; every valid
// token of at most 32 characters reads, every other raises 106.
TEST(ClassifyNumberToken, SaysWhyATokenIsNoNumber) {
  struct FormCase {
    const char* token;
    NumberForm form;
  };
  const FormCase kCases[] = {
      {"42", NumberForm::kDecimal},
      {"-2147483648", NumberForm::kDecimal},
      {"+007", NumberForm::kDecimal},
      {"2147483648", NumberForm::kDecimalBeyond32Bits},
      {"-2147483649", NumberForm::kDecimalBeyond32Bits},
      {"99999999999999999999999999999999999999", NumberForm::kDecimalBeyond32Bits},
      {"$FFFFFFFF", NumberForm::kHexadecimal},
      {"-$80000000", NumberForm::kHexadecimal},
      {"$00000000000000FF", NumberForm::kHexadecimal},
      {"$100000000", NumberForm::kHexBeyond32Bits},
      {"", NumberForm::kEmpty},
      {"+", NumberForm::kSignAlone},
      {"-", NumberForm::kSignAlone},
      {"$", NumberForm::kSignAlone},
      {"-$", NumberForm::kSignAlone},
      {"12,5", NumberForm::kDecimalFraction},
      {"-0.5", NumberForm::kDecimalFraction},
      {",5", NumberForm::kDecimalFraction},
      {"5.", NumberForm::kDecimalFraction},
      {"+.5", NumberForm::kDecimalFraction},
      {"30A", NumberForm::kDigitsThenOther},
      {"5-", NumberForm::kDigitsThenOther},
      {"12,5x", NumberForm::kDigitsThenOther},
      {"1,2,3", NumberForm::kDigitsThenOther},
      {"99999999999999x", NumberForm::kDigitsThenOther},  // beyond, but not digits alone
      {"$1G", NumberForm::kDigitsThenOther},
      {"0x10", NumberForm::kDigitsThenOther},
      {",", NumberForm::kNoDigits},
      {"+.", NumberForm::kNoDigits},
      {",5x", NumberForm::kNoDigits},
      {"$G", NumberForm::kNoDigits},
      {"$-5", NumberForm::kNoDigits},
      {"--5", NumberForm::kNoDigits},
      {"A", NumberForm::kNoDigits},
      {"*", NumberForm::kNoDigits},
      {"\x84", NumberForm::kNoDigits},  // ä in code page 437
  };
  for (const FormCase& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.token)));
    EXPECT_EQ(c.form, ClassifyNumberToken(c.token));
    const std::string token = c.token;
    if (token.empty() || token.size() > 32) continue;
    ResultsInput input;
    input.Start(token);
    const bool valid = c.form == NumberForm::kDecimal || c.form == NumberForm::kHexadecimal;
    EXPECT_EQ(valid ? 0 : 106, RuntimeErrorOf([&] { input.ReadNumber(); }));
  }
}

TEST(ReadNumber, TakesAtMost32Bytes) {
  ResultsInput input;
  // The 33rd byte stays in the line: 32 zeros read as 0.
  input.Start(k32Zeros + "1 A");
  EXPECT_EQ(0, input.ReadNumber());
  EXPECT_EQ("1 A", input.Rest());

  input.Start("-" + std::string(30, '0') + "12");
  EXPECT_EQ(-1, input.ReadNumber());
  EXPECT_EQ("2", input.Rest());

  input.Start("$" + std::string(30, '0') + "FFF");
  EXPECT_EQ(0xF, input.ReadNumber());
  EXPECT_EQ("FF", input.Rest());

  // 32 digits of 1 are beyond 32 bits.
  input.Start(std::string(33, '1'));
  EXPECT_EQ(106, RuntimeErrorOf([&] { input.ReadNumber(); }));
}

TEST(ReadNumber, PassesLineEndsToTheNextLine) {
  ResultsInput input;
  input.Start("\r\n\r\n 12 B\r\n");
  EXPECT_EQ(12, input.ReadNumber());
  EXPECT_EQ(" B\r\n", input.Rest());
}

TEST(ReadText, StopsAtCarriageReturnCtrlZEndOrLimit) {
  struct Case {
    std::string input;
    std::size_t limit;
    std::string text, rest;
  };
  const Case kCases[] = {
      {" A B\r\nnext", 50, " A B", "\r\nnext"},
      {"A\nB\r", 50, "A", "\r\nB\r"},  // a lone LF ends the line as CR LF
      {"AB\x1a" "CD", 50, "AB", "\x1a" "CD"},
      {"ABC", 50, "ABC", ""},
      {"ABCDEF\r", 4, "ABCD", "EF\r"},
      {"ABCD\r", 4, "ABCD", "\r"},  // stops after the limit without looking on
      {"\r", 50, "", "\r"},
      {"", 50, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    ResultsInput input;
    input.Start(c.input);
    EXPECT_EQ(c.text, input.ReadText(c.limit));
    EXPECT_EQ(c.rest, input.Rest());
  }
}

// The text's end at every place before, in and after a word of eight
// bytes, among bytes that differ from a CR or byte 26 in one bit only
// (0x8D, 0x9A, 0x0C, 0x1B) and bytes beyond ASCII; in a code page file and
// in a UTF-8 file of ASCII.
TEST(ReadText, FindsTheEndAtEveryPlace) {
  const std::string filler = "\x8D\x9A\x0C\x1B" "ab\xFF\x80";
  const std::string ascii = "\x0C\x1B" "abcdef";
  for (bool utf8 : {false, true}) {
    const std::string& bytes = utf8 ? ascii : filler;
    for (std::size_t length = 0; length <= 60; ++length) {
      for (const char* stop : {"\r\n", "\x1a" "x", ""}) {
        for (std::size_t limit : {std::size_t{8}, std::size_t{16}, std::size_t{50}}) {
          std::string text;
          for (std::size_t i = 0; i < length; ++i) text += bytes[i % bytes.size()];
          // A UTF-8 file needs a character beyond ASCII: one before the text.
          const std::string head = utf8 ? "\xC3\xA4" : "";
          ResultsInput input;
          input.Start(head + text + stop);
          ASSERT_EQ(utf8, input.Utf8());
          if (utf8) input.ReadChar();
          SCOPED_TRACE(testing::PrintToString(text + stop) + " limit " + std::to_string(limit));
          const std::size_t kept = std::min(length, limit);
          EXPECT_EQ(text.substr(0, kept), input.ReadText(limit));
          EXPECT_EQ(text.substr(kept) + stop, input.Rest());
        }
      }
    }
  }
}

TEST(SkipLine, PassesOneLineEnd) {
  struct Case {
    std::string input, rest;
  };
  const Case kCases[] = {
      {"abc\r\nnext", "next"},
      {"abc\rnext", "next"},         // CR alone ends a line
      {"abc\r\r\nnext", "\r\nnext"},  // only one line end
      {"a\nb\nc\r\nnext", "b\r\nc\r\nnext"},  // a lone LF is a line end
      {"\n\r\n", "\r\n"},
      {"abc\x1a\r\nnext", "\x1a\r\nnext"},  // stops before 26
      {"abc", ""},
      {"abc\r\x1a" "x", "\x1a" "x"},  // only an LF after the CR goes with it
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    ResultsInput input;
    input.Start(c.input);
    input.SkipLine();
    EXPECT_EQ(c.rest, input.Rest());
  }
}

TEST(ReadChar, ReturnsEveryByteAndCtrlZAtTheEnd) {
  ResultsInput input;
  input.Start(std::string("\r\n\x1a\0*", 5));
  EXPECT_EQ('\r', input.ReadChar());
  EXPECT_FALSE(input.AtEnd());
  EXPECT_EQ('\n', input.ReadChar());
  EXPECT_TRUE(input.AtEnd());  // before byte 26
  EXPECT_EQ(kEndOfData, input.ReadChar());  // ... which ReadChar consumes
  EXPECT_FALSE(input.AtEnd());
  EXPECT_EQ('\0', input.ReadChar());
  EXPECT_EQ('*', input.ReadChar());
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(kEndOfData, input.ReadChar());
  EXPECT_EQ(kEndOfData, input.ReadChar());  // the end does not move
  EXPECT_TRUE(input.AtEnd());
}

TEST(Start, DropsOnlyAFinalCtrlZ) {
  ResultsInput input;
  input.Start("A\x1a");
  EXPECT_EQ("A", input.Rest());
  input.Start("A\x1a\x1a");
  EXPECT_EQ("A\x1a", input.Rest());
  input.Start("\x1a" "A");
  EXPECT_EQ("\x1a" "A", input.Rest());
  input.Start("\x1a");
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ("", input.Rest());
}

}  // namespace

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

TEST(Start, ReadsUtf16AsItsUtf8TextAndPlacesABreakInTheHeldText) {
  ResultsInput input;
  // A final Ctrl-Z of UTF-16 is a character: dropped as in UTF-8.
  TextPreparation form = input.Start(std::string("\xFF\xFE\xE4\0\n\0\x1A\0", 8));
  EXPECT_EQ(Utf16Order::kLittleEndian, form.fromUtf16);
  EXPECT_TRUE(form.fromUtf8);
  EXPECT_EQ("\xC3\xA4\r\n", input.Rest());
  // Read byte for byte, the LF bytes get their CRs: the break moves by one.
  form = input.Start(std::string("\xFF\xFE\n\0\0\xDC", 6));
  EXPECT_EQ(Utf16Order::kLittleEndian, form.brokenUtf16);
  EXPECT_EQ(4u, form.utf16BreakByte);
  EXPECT_EQ(5u, form.utf16BreakAt);
  EXPECT_EQ('\0', input.Rest()[form.utf16BreakAt]);
  EXPECT_EQ(kNoPlace, form.damagedAt);
  // The place told is that of the UTF-16 text, where CR LF is one line end
  // and a pair one character.
  struct Place {
    std::string bytes;
    std::size_t line, column;
  };
  const Place kPlaces[] = {
      {std::string("\xFF\xFE\n\0\0\xDC", 6), 2, 1},
      {std::string("\xFF\xFE" "A\0\r\0\n\0B\0\0\xDC", 12), 2, 2},
      {std::string("\xFF\xFE\r\0\r\0\x3C\xD8\xB2\xDF" "A\0\0\xD8", 14), 3, 3},
      {std::string("\xFE\xFF\0A\0B\0", 7), 1, 3},
  };
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(testing::PrintToString(place.bytes));
    form = input.Start(place.bytes);
    EXPECT_NE(Utf16Order::kNone, form.brokenUtf16);
    EXPECT_EQ(place.line, form.utf16BreakLine);
    EXPECT_EQ(place.column, form.utf16BreakColumn);
  }
}

// UTF-32 of either order, with its mark or without, is noted and read byte
// for byte; UTF-16 and a NUL here and there are not UTF-32.
TEST(PrepareHeldText, NotesUtf32WithAndWithoutItsMark) {
  struct Case {
    const char* what;
    std::string bytes;
    Utf16Order order;
    bool mark;
  };
  const Case kCases[] = {
      {"little endian, its mark", std::string("\xFF\xFE\0\0 \0\0\0", 8), Utf16Order::kLittleEndian, true},
      {"big endian, its mark", std::string("\0\0\xFE\xFF\0\0\0 ", 8), Utf16Order::kBigEndian, true},
      {"little endian, no mark", std::string(" \0\0\0P\0\0\0\r\0\0\0\n\0\0\0", 16),
       Utf16Order::kLittleEndian, false},
      {"big endian, no mark", std::string("\0\0\0 \0\0\0P\0\0\0\r\0\0\0\n", 16),
       Utf16Order::kBigEndian, false},
      {"UTF-16LE is no UTF-32", std::string(" \0P\0a\0\r\0\n\0", 10), Utf16Order::kNone, false},
      {"one character is too short", std::string(" \0\0\0\r\0\0\0", 8), Utf16Order::kNone, false},
      {"code page 437", " Partie \x81\r\n", Utf16Order::kNone, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ResultsInput input;
    const TextPreparation form = input.Start(c.bytes);
    EXPECT_EQ(c.order, form.utf32);
    EXPECT_EQ(Utf16Order::kNone, form.fromUtf16);
    if (c.order != Utf16Order::kNone) {
      EXPECT_EQ(c.mark, form.utf32Mark);
      EXPECT_EQ(Utf16Order::kNone, form.utf16WithoutMark);
    }
  }
}

TEST(Start, DropsAFinalCtrlZBeforeTheLineEndsAreSeen) {
  // The LF before the final Ctrl-Z is still a line end, and a UTF-8 file
  // with a Ctrl-Z at its end is UTF-8.
  ResultsInput input;
  TextPreparation form = input.Start("\xC3\xA4\n\x1a");
  EXPECT_TRUE(form.fromUtf8);
  EXPECT_EQ("\xC3\xA4\r\n", input.Rest());
}

// In a UTF-8 text every primitive takes a character as one: the filler, the
// 50 characters of a name, the 32 of a token; no cut splits a character.
TEST(ResultsInput, Utf8CharactersAreOneEach) {
  ResultsInput input;
  // Fifty-one two-byte characters, then a CR: the text ends before the 51st.
  std::string line;
  for (int i = 0; i < 51; ++i) line += "\xC5\x81";
  input.Start("\xE7\x8E\x8B" + line + "\r\n");
  EXPECT_EQ('\xE7', input.ReadChar());
  EXPECT_EQ(3u, input.Position());
  EXPECT_EQ(line.substr(0, 100), input.ReadText(50));
  EXPECT_EQ("\xC5\x81\r\n", input.Rest());

  // A token of 33 characters: the first 32 are read, the 33rd stays whole.
  std::string token;
  for (int i = 0; i < 33; ++i) token += "\xF0\x9F\x8E\xB2";
  input.Start(" " + token + "\xC3\xA4");
  EXPECT_EQ(106, RuntimeErrorOf([&] { input.ReadNumber(); }));
  EXPECT_EQ(1u + 32 * 4, input.Position());

  // A code page file: bytes as ever.
  input.Start("\xE7\x8E\x8B" + line + "\xFF\r\n");
  EXPECT_EQ('\xE7', input.ReadChar());
  EXPECT_EQ(1u, input.Position());
  EXPECT_EQ(50u, input.ReadText(50).size());
}

TEST(ReadNumber, RemembersWhereItsTokenBegan) {
  ResultsInput input;
  input.Start(" \r\n  30A B");
  EXPECT_EQ(106, RuntimeErrorOf([&] { input.ReadNumber(); }));
  EXPECT_EQ(5u, input.TokenStart());
  EXPECT_EQ(8u, input.Position());  // behind the token
}

}  // namespace
