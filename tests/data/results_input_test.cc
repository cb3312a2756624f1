// The byte primitives of the results file, on inputs that each show one
// rule: which bytes a primitive takes, where it stops, what it returns.
#include "data/results_input.h"

#include <string>

#include <gtest/gtest.h>

#include "run/runtime_error.h"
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
