#include "rating/strengths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "report/field_format.h"
#include "run/real.h"
#include "run/runtime_error.h"

Real deviation;

namespace {

constexpr Site kAtPlayer{unit::kStrengths, 0x0001};
constexpr Site kAtGame{unit::kStrengths, 0x0002};
constexpr Site kAtResult{unit::kStrengths, 0x0003};
constexpr Site kAtGamesPlayed{unit::kStrengths, 0x0004};
constexpr Site kAtTerm{unit::kStrengths, 0x0005};
constexpr Site kAtAbsolute{unit::kStrengths, 0x0006};
constexpr Site kAtStrength{unit::kStrengths, 0x0007};
constexpr Site kAtChange{unit::kStrengths, 0x0008};
constexpr Site kAtSquare{unit::kStrengths, 0x0009};
constexpr Site kAtDeviation{unit::kStrengths, 0x000A};

// The unchecked pass sums into these, indexed like players: a few hundred
// kilobytes of records, met in the order of the results, would not stay in
// the cache; the sums do. Each player's sums are copied into the record
// when the pass finishes the player.
Real absoluteOf[kMaxPlayers + 1];
int16_t gamesPlayedOf[kMaxPlayers + 1];

// The pass without a check on each operation: the x87 flags record a
// floating fault, and any other fault (a player number outside
// 1..playerCount, a result index beyond 100, gamesPlayed about to overflow)
// ends the sweep before the offending access. False when the pass must be
// made again, checked. Called with playerCount <= kMaxPlayers.
bool UncheckedStrengthPass() {
  const int16_t count = playerCount;
  // Copies and zeros of whole Reals need no x87 load and store: 0.0 is all
  // zero bytes, and a copy keeps every bit.
  for (int player = 1; player <= count; ++player) {
    PlayerRecord& record = *players[player];
    std::memcpy(&record.previousStrength, &record.strength, sizeof(Real));
  }
  if (count >= 1) {
    std::memset(&absoluteOf[1], 0, sizeof(Real) * static_cast<std::size_t>(count));
    std::memset(&gamesPlayedOf[1], 0, sizeof(int16_t) * static_cast<std::size_t>(count));
  }
  for (int game = 1; game <= gameCount; ++game) {
    const GameRecord& record = *games[game];
    const int16_t n = record.resultCount;
    if (n > kMaxResults) return false;
    for (int16_t i = 1; i <= n; ++i) {
      const ResultRecord& result = *record.results[i];
      const int16_t playerId = result.playerId;
      if (playerId < 1 || playerId > count) return false;
      if (gamesPlayedOf[playerId] == INT16_MAX) return false;
      ++gamesPlayedOf[playerId];
      // The product is rounded first, then the sum: two roundings.
      const Real term = result.localValue * result.subjectiveLevel;
      absoluteOf[playerId] = absoluteOf[playerId] + term;
    }
  }
  for (int player = 1; player <= count; ++player) {
    PlayerRecord& record = *players[player];
    record.gamesPlayed = gamesPlayedOf[player];
    std::memcpy(&record.absolute, &absoluteOf[player], sizeof(Real));
    record.strength = absoluteOf[player] / static_cast<Real>(gamesPlayedOf[player]);
  }
  return !RealFaultRaised();
}

// The unchecked deviation; false when it must be measured again, checked.
bool UncheckedDeviation() {
  Real sum = 0.0L;
  for (int player = 1; player <= playerCount; ++player) {
    const PlayerRecord& record = *players[player];
    const Real change = record.strength - record.previousStrength;
    sum = sum + change * change;
  }
  if (RealFaultRaised(sum)) return false;
  deviation = sum;
  return true;
}

}  // namespace

// All players are reset before the first term is added and no strength is
// divided out before the last game, so every term of a pass uses the
// subjective levels of the last level step only.
//
// The pass is made unchecked first. Besides previousStrength, absolute and
// gamesPlayed, which a pass sets before it reads them, it changes only the
// strengths, and previousStrength keeps them: if it faulted, they are put
// back and the pass is made again with every check. That pass meets the
// same values in the same order, so it stops at the first faulting
// operation with that operation's error, and it leaves behind what the
// checked pass alone would leave.
void ComputeStrengthPass() {
  if (playerCount <= kMaxPlayers && gameCount <= kMaxGames) {
    ClearRealFaults();
    if (UncheckedStrengthPass()) return;
    for (int player = 1; player <= playerCount; ++player) {
      players[player]->strength = players[player]->previousStrength;
    }
  }
  ComputeStrengthPassChecked();
}

void ComputeStrengthPassChecked() {
  for (int player = 1; player <= playerCount; ++player) ResetPlayerForPass(player);
  for (int game = 1; game <= gameCount; ++game) AddGameToStrengths(game);
  for (int player = 1; player <= playerCount; ++player) FinishPlayerStrength(player);
}

void ResetPlayerForPass(int player) {
  PlayerRecord& record = PlayerAt(player, kAtPlayer);
  record.previousStrength = record.strength;
  record.strength = 0.0L;
  record.absolute = 0.0L;
  record.gamesPlayed = 0;
}

void AddGameToStrengths(int game) {
  CheckIndex(game, 1, kMaxGames, kAtGame);
  const GameRecord& record = *games[game];
  for (int16_t i = 1; i <= record.resultCount; ++i) {
    CheckIndex(i, 1, kMaxResults, kAtResult);
    AddResultToPlayer(*record.results[i]);
  }
}

void AddResultToPlayer(const ResultRecord& result) {
  PlayerRecord& player = PlayerAt(result.playerId, kAtPlayer);
  player.gamesPlayed = CheckedAdd16(player.gamesPlayed, 1, kAtGamesPlayed);
  // The product is rounded first, then the sum: two roundings.
  const Real term = Multiply(result.localValue, result.subjectiveLevel, kAtTerm);
  player.absolute = Add(player.absolute, term, kAtAbsolute);
}

void FinishPlayerStrength(int player) {
  PlayerRecord& record = PlayerAt(player, kAtPlayer);
  record.strength =
      Divide(record.absolute, static_cast<Real>(record.gamesPlayed), kAtStrength);
}

bool FixedPointReached() {
  // Unchecked first; a fault measures again with every check, which raises.
  ClearRealFaults();
  if (playerCount > kMaxPlayers || !UncheckedDeviation()) MeasureDeviationChecked();
  // The threshold itself counts as converged.
  const bool converged = deviation <= convergenceThreshold;
  ShowAt(20, 16, "Abweichung vom Fixpunkt: ");
  TheConsole().Write(FormatReal(deviation, 13, 8));
  return converged;
}

void MeasureDeviationChecked() {
  deviation = 0.0L;
  for (int player = 1; player <= playerCount; ++player) {
    const PlayerRecord& record = PlayerAt(player, kAtPlayer);
    const Real change = Subtract(record.strength, record.previousStrength, kAtChange);
    deviation = Add(deviation, Multiply(change, change, kAtSquare), kAtDeviation);
  }
}
