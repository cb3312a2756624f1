#include "rating/strengths.h"

Real deviation;

void ComputeStrengthPass() {}
bool FixedPointReached() { return true; }
