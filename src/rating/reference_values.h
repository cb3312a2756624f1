// Reference value of every game and local value of every result.
#ifndef QUIRALEN_RATING_REFERENCE_VALUES_H_
#define QUIRALEN_RATING_REFERENCE_VALUES_H_

#include <cstdint>

#include "base/runtime_error.h"
#include "data/tournament.h"

/// Shows " Berechnung der Referenzwerte für alle Partien" and computes
/// every game's reference value.
void ComputeReferenceValues(Tournament& tournament);
/// min(i, n + 1 - i) as the file format weighs positions.
int32_t PositionWeight(int16_t n, int16_t i);
/// Shows " Berechnung der relativen Partie-Ergebnisse aller Spieler" and
/// computes every result's local value.
void ComputeRelativeResults(Tournament& tournament);

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace reference_values_site {
inline constexpr Site kAtProduct{unit::kReferenceValues, 0x0004};
inline constexpr Site kAtReferenceValue{unit::kReferenceValues, 0x0006};
inline constexpr Site kAtLocalValue{unit::kReferenceValues, 0x0009};
}  // namespace reference_values_site

#endif  // QUIRALEN_RATING_REFERENCE_VALUES_H_
