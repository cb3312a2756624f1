#include "rating/levels.h"

void ComputeLevelStep() {}
void ComputeRelativeGameValue(int) {}
