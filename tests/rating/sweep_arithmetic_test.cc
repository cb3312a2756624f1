// The plain arithmetic of the unchecked sweeps must fault exactly where the
// checked arithmetic raises, and give the same bits everywhere else: the
// sweeps rely on it to decide whether to make their work again, checked.
#include "rating/sweep_arithmetic.h"

#include <cstring>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

constexpr Real kMax = std::numeric_limits<Real>::max();
constexpr Real kTiny = std::numeric_limits<Real>::denorm_min();
constexpr Site kHere{0x0A0B, 0x0C0D};

bool SameBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

template <typename A>
Real Apply(Op op, Real a, Real b) {
  switch (op) {
    case Op::kAdd: return A::Add(a, b, kHere);
    case Op::kSubtract: return A::Subtract(a, b, kHere);
    case Op::kMultiply: return A::Multiply(a, b, kHere);
    case Op::kDivide: return A::Divide(a, b, kHere);
  }
  return 0;
}

void ExpectRaisedHere(const std::optional<RuntimeError>& error, int number) {
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(number, error->number);
  EXPECT_EQ(kHere.unit, error->site.unit);
  EXPECT_EQ(kHere.point, error->site.point);
}

TEST(SweepArithmetic, PlainOperationsFaultWhereTheCheckedOnesRaise) {
  struct Case {
    const char* what;
    Op op;
    Real a, b;
    int number;  // raised by the checked operation; 0: none
  };
  const Case kCases[] = {
      {"sum", Op::kAdd, 0x1p-70L, 1, 0},
      {"sum beyond the range", Op::kAdd, kMax, kMax, 205},
      {"difference", Op::kSubtract, 1, 0x1p-80L, 0},
      {"difference beyond the range", Op::kSubtract, -kMax, kMax, 205},
      {"product", Op::kMultiply, 1 / 3.0L, 3, 0},
      {"product beyond the range", Op::kMultiply, 0x1p+9000L, -0x1p+9000L, 205},
      {"product below the smallest denormal", Op::kMultiply, kTiny, 0.25L, 0},
      {"quotient", Op::kDivide, 1, 3, 0},
      {"denormal quotient", Op::kDivide, 0x1p-16380L, 0x1p+20L, 0},
      {"0 / 0", Op::kDivide, 0, 0, 207},
      {"1 / 0", Op::kDivide, 1, 0, 200},
      {"-1 / -0", Op::kDivide, -1, -0.0L, 200},
      {"quotient beyond the range", Op::kDivide, kMax, 0.5L, 205},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Real checked = 0;
    const std::optional<RuntimeError> error =
        ErrorOf([&] { checked = Apply<CheckedArithmetic>(c.op, c.a, c.b); });
    // Read at run time, so that the compiler cannot fold the operation.
    volatile Real a = c.a, b = c.b;
    ClearRealFaults();
    const Real plain = Apply<PlainArithmetic>(c.op, a, b);
    const bool faulted = !PlainArithmetic::NoFault(plain);
    if (c.number == 0) {
      EXPECT_FALSE(error.has_value());
      EXPECT_FALSE(faulted);
      EXPECT_TRUE(SameBits(checked, plain));
    } else {
      ExpectRaisedHere(error, c.number);
      EXPECT_TRUE(faulted);
    }
    // The checked form never reports a fault that it has not raised.
    EXPECT_TRUE(CheckedArithmetic::NoFault(checked));
  }
}

// The sweeps ask the flags once per game or sweep: a fault must still be
// seen after later operations that did not fault, until it is cleared.
TEST(SweepArithmetic, PlainFaultsStayRaisedUntilCleared) {
  ClearRealFaults();
  volatile Real zero = 0, one = 1;
  volatile Real quotient = PlainArithmetic::Divide(one, zero, kHere);
  static_cast<void>(quotient);
  const Real value = PlainArithmetic::Add(one, 2, kHere);
  EXPECT_FALSE(PlainArithmetic::NoFault(value));
  EXPECT_FALSE(PlainArithmetic::NoFault());
  ClearRealFaults();
  EXPECT_TRUE(PlainArithmetic::NoFault());
}

TEST(SweepArithmetic, SixteenBitCountsOverflowAlike) {
  struct Case {
    bool add;  // else subtract
    int16_t a, b;
    bool overflows;
  };
  const Case kCases[] = {
      {true, 32766, 1, false},   {true, 32767, 1, true},    {true, -32768, -1, true},
      {true, -32768, 32767, false}, {true, 0, 0, false},    {false, 1, 1, false},
      {false, -32768, 1, true},  {false, 32767, -1, true},  {false, -32767, 1, false},
      {false, 0, -32767, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.a << (c.add ? " + " : " - ") << c.b);
    int16_t checked = 7;
    const std::optional<RuntimeError> error = ErrorOf([&] {
      if (c.add) {
        checked = c.a;
        EXPECT_TRUE(CheckedArithmetic::Add16(checked, c.b, kHere));
      } else {
        EXPECT_TRUE(CheckedArithmetic::Subtract16(c.a, c.b, checked, kHere));
      }
    });
    int16_t plain = c.add ? c.a : 7;
    const bool fits = c.add ? PlainArithmetic::Add16(plain, c.b, kHere)
                            : PlainArithmetic::Subtract16(c.a, c.b, plain, kHere);
    if (c.overflows) {
      ExpectRaisedHere(error, 215);
      EXPECT_FALSE(fits);
      // Left as it was: the sweep ends before it uses the count.
      EXPECT_EQ(c.add ? c.a : 7, plain);
    } else {
      EXPECT_FALSE(error.has_value());
      EXPECT_TRUE(fits);
      EXPECT_EQ(c.add ? c.a + c.b : c.a - c.b, plain);
      EXPECT_EQ(checked, plain);
    }
  }
}

TEST(SweepArithmetic, IndicesOutsideTheirRangeAlike) {
  struct Case {
    long index, low, high;
    bool inside;
  };
  const Case kCases[] = {{0, 1, 100, false}, {1, 1, 100, true}, {100, 1, 100, true},
                         {101, 1, 100, false}, {-32768, 1, 5000, false}, {5001, 1, 5000, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.index);
    const std::optional<RuntimeError> error = ErrorOf(
        [&] { EXPECT_TRUE(CheckedArithmetic::InRange(c.index, c.low, c.high, kHere)); });
    EXPECT_EQ(c.inside, PlainArithmetic::InRange(c.index, c.low, c.high, kHere));
    if (c.inside) {
      EXPECT_FALSE(error.has_value());
    } else {
      ExpectRaisedHere(error, 201);
    }
  }
}

}  // namespace
