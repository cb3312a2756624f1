// The x87 control word that the program sets at start, whatever the process
// started with (a Windows process may start with 53-bit precision).
#include <gtest/gtest.h>

#include "base/real.h"

namespace {

// Gives the test program its control word back.
class ControlWordBack {
 public:
  ControlWordBack() : word_(RealControlWord()) {}
  ~ControlWordBack() { asm volatile("fldcw %0" ::"m"(word_) : "memory"); }

 private:
  unsigned short word_;
};

void LoadControlWord(unsigned short word) { asm volatile("fldcw %0" ::"m"(word) : "memory"); }

// 1 + 2^-60, which only a 64-bit significand holds.
Real OnePlusTiny() {
  volatile Real one = 1;
  volatile Real tiny = 0x1p-60L;
  return one + tiny;
}

TEST(RealControlWord, StartsEveryRunWith64BitPrecisionRoundingToNearest) {
  ControlWordBack back;
  // 53-bit precision, rounding down, the overflow exception unmasked.
  for (unsigned short start : {0x027F, 0x077F, 0x0377, 0x0F7F}) {
    SCOPED_TRACE(start);
    LoadControlWord(start);
    SetRealControlWord();
    EXPECT_EQ(kRealControlWord & kRealControlBits, RealControlWord() & kRealControlBits);
    EXPECT_NE(1.0L, OnePlusTiny());
    // Round to nearest: three quarters of the last place go up, not down.
    volatile Real one = 1;
    volatile Real threeQuarters = 0x3p-65L;
    EXPECT_EQ(1.0L + 0x1p-63L, one + threeQuarters);
  }
}

TEST(RealControlWord, A53BitPrecisionWouldChangeTheResults) {
  ControlWordBack back;
  LoadControlWord(0x027F);
  EXPECT_EQ(1.0L, OnePlusTiny());
}

}  // namespace
