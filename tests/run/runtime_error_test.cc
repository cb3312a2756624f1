/*
 * Pins down the numbers and texts of runtime errors: how a number and a site become a message,
 * where the named sites lie, and which number the checked integer, index and Real operations
 * raise. The fault tests hand a call to RuntimeErrorOf, which gives the number raised or 0 for
 * none, so successes and failures are compared in the same way. Each operation is told the site to
 * report, but those tests check the number alone and can share one site. The tests keep no state
 * between them.
 */
#include "base/runtime_error.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/real.h"
#include "base/text_file.h"
#include "data/name_table.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "rating/iteration.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "run/run_sequence.h"
#include "support/runtime_error_of.h"

namespace {

// Letters and leading zeros in both parts let the message test see upper case and padding to four
// digits.
constexpr Site kHere{0x0ABC, 0x0012};

TEST(RuntimeErrorMessage, ThreeDigitsAndUpperCaseHexLocation) {
  // The number is padded to three digits, and the line ends with a carriage return and a line
  // feed.
  EXPECT_EQ("Runtime error 002 at 0ABC:0012.\r\n", RuntimeErrorMessage(2, kHere));
  EXPECT_EQ("Runtime error 215 at FFFF:00E0.\r\n",
            RuntimeErrorMessage(215, Site{0xFFFF, 0x00E0}));
}

// The sites that tests name are the locations users read and quote: once
// given, a site keeps its number. The other tests use the names.
TEST(RuntimeErrorMessage, NamedSitesKeepTheirNumbers) {
  struct Case {
    Site site;
    const char* location;
  };
  // Locations are hexadecimal, so 0302:000A comes directly after 0302:0009. A failure here means
  // that a site was renumbered, and the remedy is to restore its number, not to edit the table.
  const Case kCases[] = {
      {iteration_site::kAtPassNumber, "0101:0001"},
      {name_table_site::kAtIndex, "0202:0002"},
      {reader_site::kAtNumberFormat, "0203:0001"},
      {reader_site::kAtGameIndex, "0203:0011"},
      {reader_site::kAtResultIndex, "0203:0012"},
      {reader_site::kAtCountRange, "0203:0013"},
      {reference_values_site::kAtProduct, "0301:0004"},
      {reference_values_site::kAtReferenceValue, "0301:0006"},
      {reference_values_site::kAtLocalValue, "0301:0009"},
      {strengths_site::kAtPlayer, "0302:0001"},
      {strengths_site::kAtResult, "0302:0003"},
      {strengths_site::kAtGamesPlayed, "0302:0004"},
      {strengths_site::kAtTerm, "0302:0005"},
      {strengths_site::kAtAbsolute, "0302:0006"},
      {strengths_site::kAtStrength, "0302:0007"},
      {strengths_site::kAtChange, "0302:0008"},
      {strengths_site::kAtSquare, "0302:0009"},
      {strengths_site::kAtDeviation, "0302:000A"},
      {levels_site::kAtPlayer, "0303:0001"},
      {levels_site::kAtResult, "0303:0003"},
      {levels_site::kAtWeightedTerm, "0303:0004"},
      {levels_site::kAtGamesSum, "0303:0006"},
      {levels_site::kAtFactor, "0303:0007"},
      {levels_site::kAtOthersMean, "0303:000B"},
      {levels_site::kAtSubjectiveLevel, "0303:000C"},
      {levels_site::kAtGameMean, "0303:000D"},
      {levels_site::kAtRelativeGameValue, "0303:0011"},
      {text_file_site::kAtLongName, "0402:0001"},
      {file_io_site::kAtOpen, "0501:0001"},
      {file_io_site::kAtCreate, "0501:0005"},
  };
  for (const Case& c : kCases) {
    // The error number is the same for all sites; only the location differs from case to case.
    EXPECT_EQ(std::string("Runtime error 201 at ") + c.location + ".\r\n",
              RuntimeErrorMessage(201, c.site));
  }
}

TEST(CheckedIntegers, RaiseOverflowAtTheBounds) {
  struct Case {
    const char* what;
    int expected;  // 0: no error
    // A plain function pointer is enough because the lambdas capture nothing: kHere is a constant
    // at namespace scope. The int casts give the 16-bit and 32-bit calls one common type.
    int (*call)();
  };
  // The cases sit on both sides of each bound. 256 * 128 = 32768 is one too many for 16 bits,
  // while -256 * 128 = -32768 just fits. In 32 bits 42949672 * 50 = 2147483600 fits and 42949673 *
  // 50 = 2147483650 exceeds 2147483647. INT32_MIN * -1 fails because its positive counterpart,
  // 2147483648, does not exist.
  const Case kCases[] = {
      {"16 add top", 0, [] { return int(CheckedAdd16(32766, 1, kHere)); }},
      {"16 add over", 215, [] { return int(CheckedAdd16(32767, 1, kHere)); }},
      {"16 add under", 215, [] { return int(CheckedAdd16(-32768, -1, kHere)); }},
      {"16 sub bottom", 0, [] { return int(CheckedSubtract16(-32767, 1, kHere)); }},
      {"16 sub under", 215, [] { return int(CheckedSubtract16(-32768, 1, kHere)); }},
      {"16 mul over", 215, [] { return int(CheckedMultiply16(256, 128, kHere)); }},
      {"16 mul bottom", 0, [] { return int(CheckedMultiply16(-256, 128, kHere)); }},
      {"32 add over", 215, [] { return int(CheckedAdd32(INT32_MAX, 1, kHere)); }},
      {"32 add top", 0, [] { return int(CheckedAdd32(INT32_MAX - 1, 1, kHere)); }},
      {"32 sub under", 215, [] { return int(CheckedSubtract32(INT32_MIN, 1, kHere)); }},
      {"32 mul over", 215, [] { return int(CheckedMultiply32(42949673, 50, kHere)); }},
      {"32 mul safe", 0, [] { return int(CheckedMultiply32(42949672, 50, kHere)); }},
      {"32 mul negative", 215, [] { return int(CheckedMultiply32(INT32_MIN, -1, kHere)); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.expected, RuntimeErrorOf(c.call));
  }
}

// Both bounds belong to the range: 1 and 5000 pass, and their outer neighbours 0 and 5001 raise
// 201.
TEST(CheckIndex, RaisesRangeCheckOutsideTheBounds) {
  EXPECT_EQ(0, RuntimeErrorOf([] { CheckIndex(1, 1, 5000, kHere); }));
  EXPECT_EQ(0, RuntimeErrorOf([] { CheckIndex(5000, 1, 5000, kHere); }));
  EXPECT_EQ(201, RuntimeErrorOf([] { CheckIndex(0, 1, 5000, kHere); }));
  EXPECT_EQ(201, RuntimeErrorOf([] { CheckIndex(5001, 1, 5000, kHere); }));
}

TEST(Real, HasTheExtendedSignificand) {
  // 1 + 2^-60 is exact in 64 bits of significand and lost in double's 53.
  volatile Real one = 1;
  // Volatile makes the operands be read at run time, so the sum is not simply folded by the
  // compiler.
  volatile Real tiny = 0x1p-60L;
  Real sum = Add(one, tiny, kHere);
  EXPECT_NE(1.0L, sum);
  // The outer cast discards extra precision that the addition may carry, so the sum is compared as
  // a true double, where the small term vanishes.
  EXPECT_EQ(1.0, static_cast<double>(static_cast<double>(one) + static_cast<double>(tiny)));
  // One rounding per operation: 1/3 * 3 rounds back to exactly 1 in 80 bits.
  EXPECT_EQ(0x1.5555555555555556p-2L, Divide(1, 3, kHere));
}

TEST(Real, FaultsRaiseTheirNumbers) {
  volatile Real zero = 0;
  // The largest power of two a Real can hold; doubling it gives 2^16384, which is out of range.
  volatile Real huge = 0x1p16383L;
  // Zero over zero has a number of its own, 207; a nonzero dividend over zero gives 200 whatever
  // its sign.
  EXPECT_EQ(207, RuntimeErrorOf([&] { Divide(zero, zero, kHere); }));
  EXPECT_EQ(200, RuntimeErrorOf([&] { Divide(1, zero, kHere); }));
  EXPECT_EQ(200, RuntimeErrorOf([&] { Divide(-5, zero, kHere); }));
  EXPECT_EQ(205, RuntimeErrorOf([&] { Multiply(huge, 2, kHere); }));
  EXPECT_EQ(205, RuntimeErrorOf([&] { Add(huge, huge, kHere); }));
  // The result is -2^16384: overflow towards minus infinity raises the same number as overflow
  // upwards.
  EXPECT_EQ(205, RuntimeErrorOf([&] { Subtract(-huge, huge, kHere); }));
  // Division overflows too when the divisor is small: 2^16383 / 2^-10 = 2^16393.
  EXPECT_EQ(205, RuntimeErrorOf([&] { Divide(huge, 0x1p-10L, kHere); }));
  // Underflow is no fault.
  EXPECT_EQ(0, RuntimeErrorOf([&] { Multiply(0x1p-16000L, 0x1p-1000L, kHere); }));
}

}  // namespace
