// Reference value of every game and local value of every result.
#ifndef QUIRALEN_RATING_REFERENCE_VALUES_H_
#define QUIRALEN_RATING_REFERENCE_VALUES_H_

#include <cstdint>

/// Shows message 5 and computes every game's reference value.
void ComputeReferenceValues();
/// min(i, n + 1 - i) as the file format weighs positions.
int32_t PositionWeight(int16_t n, int16_t i);
/// Shows message 6 and computes every result's local value.
void ComputeRelativeResults();

#endif  // QUIRALEN_RATING_REFERENCE_VALUES_H_
