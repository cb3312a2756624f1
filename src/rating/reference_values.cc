#include "rating/reference_values.h"

void ComputeReferenceValues() {}
void ComputeRelativeResults() {}
