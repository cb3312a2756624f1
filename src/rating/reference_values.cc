#include "rating/reference_values.h"

#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/tables.h"
#include "data/tournament.h"

namespace {

constexpr Site kAtGame{unit::kReferenceValues, 0x0001};
constexpr Site kAtResult{unit::kReferenceValues, 0x0002};
constexpr Site kAtWeightSum{unit::kReferenceValues, 0x0003};
using reference_values_site::kAtProduct;
constexpr Site kAtWeightedPoints{unit::kReferenceValues, 0x0005};
using reference_values_site::kAtReferenceValue;
constexpr Site kAtWeightEnd{unit::kReferenceValues, 0x0007};
constexpr Site kAtWeightMirror{unit::kReferenceValues, 0x0008};
using reference_values_site::kAtLocalValue;

// referenceValue of one game: its position-weighted mean of points; 207
// for a game without results, 215 when points times weight overflows.
void ComputeGameReferenceValue(Tournament& tournament, int game) {
  CheckIndex(game, 1, kMaxGames, kAtGame);
  GameRecord& record = *tournament.games[game];
  const int16_t n = record.resultCount;
  Real weightedPoints = 0.0L;
  int32_t weightSum = 0;
  for (int16_t i = 1; i <= n; ++i) {
    CheckIndex(i, 1, kMaxResults, kAtResult);
    const int32_t w = PositionWeight(n, i);
    weightSum = CheckedAdd32(weightSum, w, kAtWeightSum);
    // The product is an integer; its conversion to Real is exact, and so is
    // every partial sum (all below 2^38), so only the quotient is rounded.
    const int32_t product = CheckedMultiply32(record.results[i]->points, w, kAtProduct);
    weightedPoints = Add(weightedPoints, static_cast<Real>(product), kAtWeightedPoints);
  }
  // A game without results divides 0.0 by 0: 207.
  record.referenceValue =
      Divide(weightedPoints, static_cast<Real>(weightSum), kAtReferenceValue);
}

// localValue of every result of one game: points / referenceValue; 207 or
// 200 when the reference value is 0.
void ComputeGameRelativeResults(Tournament& tournament, int game) {
  CheckIndex(game, 1, kMaxGames, kAtGame);
  GameRecord& record = *tournament.games[game];
  for (int16_t i = 1; i <= record.resultCount; ++i) {
    CheckIndex(i, 1, kMaxResults, kAtResult);
    ResultRecord& result = *record.results[i];
    // A reference value of 0 stops at the game's first result: 207 for 0
    // points, 200 otherwise.
    result.localValue = Divide(static_cast<Real>(result.points),
                               record.referenceValue, kAtLocalValue);
  }
}

}  // namespace

void ComputeReferenceValues(Tournament& tournament) {
  ShowAt(1, 11, " Berechnung der Referenzwerte f\x81r alle Partien");
  for (int game = 1; game <= tournament.gameCount; ++game) {
    ComputeGameReferenceValue(tournament, game);
  }
}

int32_t PositionWeight(int16_t n, int16_t i) {
  const int16_t end = CheckedAdd16(n, 1, kAtWeightEnd);
  if (end / 2 >= i) return i;
  return CheckedSubtract16(end, i, kAtWeightMirror);
}

void ComputeRelativeResults(Tournament& tournament) {
  ShowAt(1, 12, " Berechnung der relativen Partie-Ergebnisse aller Spieler");
  for (int game = 1; game <= tournament.gameCount; ++game) {
    ComputeGameRelativeResults(tournament, game);
  }
}

