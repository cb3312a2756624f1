// The byte primitives of the results file, on inputs that each show one
// rule: which bytes a primitive takes, where it stops, what it returns.
#include "data/results_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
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
