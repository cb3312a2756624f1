// The sites of the runtime errors of a cycle's formulas, by the unit that
// raises them: the level step's and the strength pass's. The formulas
// (cycle_formulas.h) and the sweeps that make them share these.
#ifndef QUIRALEN_RATING_CYCLE_SITES_H_
#define QUIRALEN_RATING_CYCLE_SITES_H_

#include "base/runtime_error.h"

/// The level step's (rating/levels): the sites that tests check by name and
/// those of the formulas; its other sites are numbered where they are
/// raised.
namespace levels_site {
inline constexpr Site kAtPlayer{unit::kLevels, 0x0001};
inline constexpr Site kAtResult{unit::kLevels, 0x0003};
inline constexpr Site kAtWeightedTerm{unit::kLevels, 0x0004};
inline constexpr Site kAtWeightedSum{unit::kLevels, 0x0005};
inline constexpr Site kAtGamesSum{unit::kLevels, 0x0006};
inline constexpr Site kAtFactor{unit::kLevels, 0x0007};
inline constexpr Site kAtStrengthSum{unit::kLevels, 0x0008};
inline constexpr Site kAtOthers{unit::kLevels, 0x0009};
inline constexpr Site kAtOthersMean{unit::kLevels, 0x000B};
inline constexpr Site kAtSubjectiveLevel{unit::kLevels, 0x000C};
inline constexpr Site kAtGameMean{unit::kLevels, 0x000D};
inline constexpr Site kAtGameLevel{unit::kLevels, 0x000E};
inline constexpr Site kAtRelativeGameValue{unit::kLevels, 0x0011};
}  // namespace levels_site

/// The strength pass's (rating/strengths), likewise.
namespace strengths_site {
inline constexpr Site kAtPlayer{unit::kStrengths, 0x0001};
inline constexpr Site kAtResult{unit::kStrengths, 0x0003};
inline constexpr Site kAtGamesPlayed{unit::kStrengths, 0x0004};
inline constexpr Site kAtTerm{unit::kStrengths, 0x0005};
inline constexpr Site kAtAbsolute{unit::kStrengths, 0x0006};
inline constexpr Site kAtStrength{unit::kStrengths, 0x0007};
inline constexpr Site kAtChange{unit::kStrengths, 0x0008};
inline constexpr Site kAtSquare{unit::kStrengths, 0x0009};
inline constexpr Site kAtDeviation{unit::kStrengths, 0x000A};
}  // namespace strengths_site

#endif  // QUIRALEN_RATING_CYCLE_SITES_H_
