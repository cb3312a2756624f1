// The fast cycles hold strengths, game sums and local values as pairs and
// read them back as Reals: every value that Holds (HoldsLocal) admits must
// come back with every bit, the sign of a zero included, and the pair
// operations must give the bits of the plain operations on the Reals.
#include "rating/pair_arithmetic.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr Site kHere{0x0A0B, 0x0C0D};

bool SameBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

// A Real with a random 64-bit significand (top bit set, so every low bit
// counts), the given exponent and a random sign.
Real RandomReal(std::mt19937_64& random, int exponent) {
  const uint64_t significand = random() | (uint64_t{1} << 63);
  const Real x = std::ldexp(static_cast<Real>(significand), exponent - 63);
  return (random() & 1) != 0 ? -x : x;
}

TEST(PairArithmetic, WhatHoldsAdmitsComesBackWithEveryBit) {
  std::mt19937_64 random(3);
  const Real kEdges[] = {0.0L, -0.0L, 0x1p-1000L, -0x1p-1000L,
                         std::nextafter(0x1p+1023L, 0.0L), -std::nextafter(0x1p+1023L, 0.0L),
                         1.0L, std::nextafter(1.0L, 2.0L), std::nextafter(1.0L, 0.0L)};
  for (const Real x : kEdges) {
    SCOPED_TRACE(static_cast<double>(x));
    ASSERT_TRUE(PairArithmetic::Holds(x));
    EXPECT_TRUE(SameBits(x, PairArithmetic::Of(PairArithmetic::Split(x))));
  }
  // Exponents beyond both ends of the range too: whatever Holds admits.
  int admitted = 0;
  for (int round = 0; round < 20000; ++round) {
    const int exponent = -1100 + static_cast<int>(random() % 2200);
    const Real x = RandomReal(random, exponent);
    SCOPED_TRACE(exponent);
    if (!PairArithmetic::Holds(x)) continue;
    ++admitted;
    const Pair pair = PairArithmetic::Split(x);
    EXPECT_TRUE(SameBits(x, PairArithmetic::Of(pair)));
    Pair into{};
    PairArithmetic::SplitInto(x, into);
    EXPECT_EQ(0, std::memcmp(&pair, &into, sizeof(Pair)));
  }
  EXPECT_GT(admitted, 15000);
}

TEST(PairArithmetic, WhatHoldsLocalAdmitsComesBackWithEveryBit) {
  std::mt19937_64 random(4);
  for (const Real x : {0.0L, -0.0L, 0x1p-60L, std::nextafter(0x1p+170L, 0.0L)}) {
    ASSERT_TRUE(PairArithmetic::HoldsLocal(x));
    EXPECT_TRUE(SameBits(x, PairArithmetic::Of(PairArithmetic::SplitLocal(x))));
  }
  int admitted = 0;
  for (int round = 0; round < 20000; ++round) {
    const int exponent = -100 + static_cast<int>(random() % 320);
    const Real x = RandomReal(random, exponent);
    SCOPED_TRACE(exponent);
    if (!PairArithmetic::HoldsLocal(x)) continue;
    ++admitted;
    EXPECT_TRUE(SameBits(x, PairArithmetic::Of(PairArithmetic::SplitLocal(x))));
  }
  EXPECT_GT(admitted, 12000);
}

TEST(PairArithmetic, HoldsStopsAtTheEdgesOfItsRange) {
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  const struct {
    Real x;
    bool holds, holdsLocal;
  } kCases[] = {
      {std::nextafter(0x1p-1000L, 0.0L), false, false},
      {0x1p+1023L, false, false},
      {-0x1p+1023L, false, false},
      {std::numeric_limits<Real>::denorm_min(), false, false},
      {kInf, false, false},
      {std::numeric_limits<Real>::quiet_NaN(), false, false},
      {std::nextafter(0x1p-60L, 0.0L), true, false},
      {0x1p+170L, true, false},
      {-0x1p+170L, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(c.holds, PairArithmetic::Holds(c.x));
    EXPECT_EQ(c.holdsLocal, PairArithmetic::HoldsLocal(c.x));
  }
}

// Operands given as pairs, as local pairs or as Reals: the bits of the
// plain operation on the Reals they stand for.
TEST(PairArithmetic, OperationsOnPairsGiveThePlainOperationsBits) {
  std::mt19937_64 random(5);
  for (int round = 0; round < 5000; ++round) {
    const Real a = RandomReal(random, -40 + static_cast<int>(random() % 80));
    const Real b = RandomReal(random, -40 + static_cast<int>(random() % 80));
    const Pair pa = PairArithmetic::Split(a);
    const LocalPair lb = PairArithmetic::SplitLocal(b);
    using P = PairArithmetic;
    EXPECT_TRUE(SameBits(PlainArithmetic::Add(a, b, kHere), P::Add(pa, lb, kHere)));
    EXPECT_TRUE(SameBits(PlainArithmetic::Subtract(a, b, kHere), P::Subtract(pa, b, kHere)));
    EXPECT_TRUE(SameBits(PlainArithmetic::Multiply(b, a, kHere), P::Multiply(lb, pa, kHere)));
    EXPECT_TRUE(SameBits(PlainArithmetic::Divide(a, b, kHere), P::Divide(a, lb, kHere)));
  }
}

}  // namespace
