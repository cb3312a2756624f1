// A result's ranking points and a player's average: one rounded operation
// each, the same bits in either arithmetic, and in the checked one the
// fault raised at the caller's site.
#include "data/ranking_points.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "base/real.h"
#include "base/real_arithmetic.h"
#include "base/runtime_error.h"
#include "data/tables.h"
#include "support/runtime_error_of.h"

namespace {

// Both parts are nonzero and differ from each other, so the site is recognizable in the error that
// comes back.
constexpr Site kHere{0x0A0B, 0x0C0D};
// The rounding went upward, so three times this value is exactly 1 + 2^-65. That is nearer to 1
// than to the next Real, 1 + 2^-63.
constexpr Real kThird = 0x1.5555555555555556p-2L;  // 1/3 rounded

// The ten bytes are those of an 80-bit extended value; storage behind them is padding with no
// defined content. Unlike ==, this tells 0.0 from -0.0.
bool SameBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

// Through volatile, so that no operation is made while compiling, where it
// would raise no flag.
Real Opaque(Real value) {
  volatile Real held = value;
  return held;
}

ResultRecord Result(Real localValue, Real subjectiveLevel) {
  // The braces zero the remaining fields, so just the two factors vary between cases.
  ResultRecord result{};
  result.localValue = Opaque(localValue);
  result.subjectiveLevel = Opaque(subjectiveLevel);
  return result;
}

void ExpectRaisedHere(const std::optional<RuntimeError>& error, int number) {
  // A missing error ends this helper before the optional is dereferenced, but the calling test
  // goes on.
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(number, error->number);
  EXPECT_EQ(kHere, error->site);
}

TEST(RankingPoints, AreTheProductRoundedOnceInEitherArithmetic) {
  struct Case {
    Real localValue;
    Real subjectiveLevel;
    Real expected;
  };
  const Case kCases[] = {
      {1.25L, 0.875L, 1.09375L},
      {0.75L, 1.125L, 0.84375L},
      {-0.5L, 1.0L, -0.5L},
      {kThird, 3.0L, 1.0L},  // rounded back to exactly 1
      {0.0L, 1.5L, 0.0L},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.localValue));
    const ResultRecord result = Result(c.localValue, c.subjectiveLevel);
    const Real checked = RankingPoints<CheckedRealArithmetic>(result, kHere);
    // The fault flags persist until cleared, so one raised earlier would be blamed on the plain
    // product.
    ClearRealFaults();
    const Real plain = RankingPoints<PlainRealArithmetic>(result, kHere);
    // An inexact result must not count as a fault: the product with kThird is rounded and still
    // has to pass here.
    EXPECT_FALSE(RealFaultRaised(plain));
    EXPECT_TRUE(SameBits(c.expected, checked));
    EXPECT_TRUE(SameBits(c.expected, plain));
  }
}

TEST(RankingPoints, OverflowRaisesAtTheCallersSiteOrItsFlag) {
  // Twice the largest finite value cannot be represented. The checked arithmetic throws 205, while
  // the plain one returns normally and leaves only a flag to be queried.
  const ResultRecord result = Result(std::numeric_limits<Real>::max(), 2.0L);
  ExpectRaisedHere(ErrorOf([&] { RankingPoints<CheckedRealArithmetic>(result, kHere); }), 205);
  ClearRealFaults();
  const Real plain = RankingPoints<PlainRealArithmetic>(result, kHere);
  EXPECT_TRUE(RealFaultRaised(plain));
}

TEST(AverageRankingPoints, IsTheQuotientOfTheExactCountInEitherArithmetic) {
  struct Case {
    Real absolute;
    int16_t gamesPlayed;
    Real expected;
  };
  // The last case takes the largest count an int16_t holds, 32767, and gets exactly 1 only if the
  // count is converted without loss.
  const Case kCases[] = {
      {3.0L, 2, 1.5L},
      {1.0L, 3, kThird},
      {-2.5L, 1, -2.5L},
      {32767.0L, INT16_MAX, 1.0L},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.gamesPlayed);
    const Real checked =
        AverageRankingPoints<CheckedRealArithmetic>(Opaque(c.absolute), c.gamesPlayed, kHere);
    ClearRealFaults();
    const Real plain =
        AverageRankingPoints<PlainRealArithmetic>(Opaque(c.absolute), c.gamesPlayed, kHere);
    EXPECT_FALSE(RealFaultRaised(plain));
    EXPECT_TRUE(SameBits(c.expected, checked));
    EXPECT_TRUE(SameBits(c.expected, plain));
  }
}

TEST(AverageRankingPoints, NoGamesRaiseAtTheCallersSiteOrTheirFlag) {
  struct Case {
    Real absolute;
    int expected;
  };
  // Zero divided by zero is an invalid operation, 207; any other dividend over zero is a division
  // by zero, 200, whatever its sign.
  const Case kCases[] = {{0.0L, 207}, {1.0L, 200}, {-1.0L, 200}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.absolute));
    const Real absolute = Opaque(c.absolute);
    ExpectRaisedHere(
        ErrorOf([&] { AverageRankingPoints<CheckedRealArithmetic>(absolute, 0, kHere); }),
        c.expected);
    // Here a flag is expected, so one left over from the checked call or the previous case could
    // make the test pass without the plain division raising anything.
    ClearRealFaults();
    const Real plain = AverageRankingPoints<PlainRealArithmetic>(absolute, 0, kHere);
    // The plain arithmetic does not tell the two errors apart here; the test asks only whether
    // some fault was flagged.
    EXPECT_TRUE(RealFaultRaised(plain));
  }
}

}  // namespace
