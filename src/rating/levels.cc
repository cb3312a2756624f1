#include "rating/levels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/real.h"
#include "base/runtime_error.h"
#include "data/tables.h"
#include "rating/cycle_formulas.h"
#include "rating/sweep_arithmetic.h"

namespace {

using levels_site::kAtPlayer;
constexpr Site kAtGame{unit::kLevels, 0x0002};
using levels_site::kAtResult;
using levels_site::kAtGamesSum;
constexpr Site kAtOtherCount{unit::kLevels, 0x000A};
constexpr Site kAtPointsSum{unit::kLevels, 0x000F};
constexpr Site kAtExpectedSum{unit::kLevels, 0x0010};
using levels_site::kAtRelativeGameValue;

// The checked step: where it finds the strengths s(i) of a game's players,
// and its arithmetic. It holds them in the subjective levels that they are
// about to replace.
struct CheckedStrengths {
  using Arithmetic = CheckedArithmetic;
  // The players' records.
  PlayerRecord* const* players;
  // Player numbers beyond it are a range fault.
  int16_t playerLimit = kMaxPlayers;

  void MeetPlayer(int, const PlayerRecord&) {}
  Real TakeStrength(int, ResultRecord& result) {
    result.subjectiveLevel = players[result.playerId]->strength;
    return result.subjectiveLevel;
  }
  Real StrengthBeforeLevel(int, const ResultRecord& result) { return result.subjectiveLevel; }
  // The sum has been checked as it was made.
  static bool SumFits(Real) { return true; }
};

// The strengths as the factor met them, indexed like players: the games
// meet their players in no order, and a few hundred kilobytes of records
// would not stay in the cache; these do.
Real strengthOf[kMaxPlayers + 1];
// The strengths s(i) of the game being worked on, by position.
Real strengthTaken[kMaxResults + 1];

// The unchecked step. The flags are asked at the end of the factor, after
// the strength sum of every game, at the end of every game and of every
// relative game value computed, and any other fault (an index outside its
// table) ends the part before the offending access. A part that faulted
// must be made again, checked. A game that faults after its strength sum
// has overwritten subjective levels that the checked game overwrites too,
// before any operation of its own can fault: its first sweep puts every
// player's strength into them. Made only with playerCount <= kMaxPlayers
// and gameCount <= kMaxGames.
struct UncheckedStrengths {
  using Arithmetic = PlainArithmetic;
  // playerCount, at most kMaxPlayers: a player number beyond it ends the
  // part before it is used.
  int16_t playerLimit;

  // A copy as bytes keeps every bit and needs no x87 store.
  void MeetPlayer(int player, const PlayerRecord& record) {
    std::memcpy(&strengthOf[player], &record.strength, sizeof(Real));
  }
  // Each strength of the game is found once and kept for the levels.
  Real TakeStrength(int i, const ResultRecord& result) {
    // Loaded for the sum and copied as bytes: an x87 store of a whole Real
    // is slow. The empty statement keeps the compiler from making the load
    // out of the copy (through the stack).
    Real strength = strengthOf[result.playerId];
    asm("" : "+t"(strength));
    std::memcpy(&strengthTaken[i], &strengthOf[result.playerId], sizeof(Real));
    return strength;
  }
  Real StrengthBeforeLevel(int i, const ResultRecord&) { return strengthTaken[i]; }
  // A strength sum that overflowed ends the game before it writes a level.
  static bool SumFits(Real sum) { return PlainArithmetic::NoFault(sum); }
};

// The parts of a step, over either way of finding the strengths. Each
// returns false when the plain arithmetic met a fault, which the checked
// one raises instead.

// factor := the total of gamesPlayed / the sum of gamesPlayed * strength.
template <typename Strengths>
bool FactorOfStep(Tournament& t, Strengths& strengths, Real& factor) {
  using A = typename Strengths::Arithmetic;
  Real weighted = 0.0L;
  int16_t gamesSum = 0;
  if (!A::CountFits(t.playerCount, kMaxPlayers)) return false;
  for (int player = 1; player <= t.playerCount; ++player) {
    if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
    const PlayerRecord& record = *t.players[player];
    strengths.MeetPlayer(player, record);
    weighted = AddWeightedStrength<A>(weighted, record.gamesPlayed, record.strength);
    // A 16-bit sum: more than 32767 results in all overflow here.
    if (!A::Add16(gamesSum, record.gamesPlayed, kAtGamesSum)) return false;
  }
  factor = NormalisationFactorFrom<A>(gamesSum, weighted);
  return A::NoFault(factor);
}

// Every subjective level of a game uses the same sum S of its players'
// strengths, and the game level is written after the last of them.
template <typename Strengths>
bool GameLevels(Tournament& t, Strengths& strengths, int game, Real factor) {
  using A = typename Strengths::Arithmetic;
  if (!A::IndexFits(game, kMaxGames, kAtGame)) return false;
  GameRecord& record = *t.games[game];
  const int16_t n = record.resultCount;
  if (!A::CountFits(n, kMaxResults)) return false;
  Real strengthSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    if (!A::IndexFits(i, kMaxResults, kAtResult)) return false;
    ResultRecord& result = *record.results[i];
    if (!A::InRange(result.playerId, 1, strengths.playerLimit, kAtPlayer)) return false;
    strengthSum = AddToStrengthSum<A>(strengthSum, strengths.TakeStrength(i, result));
  }
  if (!strengths.SumFits(strengthSum)) return false;
  // n - 1 is the same for every result of the game; formed once. Without
  // results it is not used.
  int16_t otherCount = 0;
  if (n >= 1 && !A::Subtract16(n, 1, otherCount, kAtOtherCount)) return false;
  for (int16_t i = 1; i <= n; ++i) {
    ResultRecord& result = *record.results[i];
    // One result gives 0 / 0: 207.
    result.subjectiveLevel = SubjectiveLevelOf<A>(
        strengthSum, strengths.StrengthBeforeLevel(i, result), otherCount, factor);
  }
  const Real gameLevel = GameLevelOf<A>(strengthSum, n, factor);
  if (!A::NoFault(gameLevel)) return false;
  record.gameLevel = gameLevel;
  return true;
}

template <typename A>
bool RelativeGameValue(Tournament& t, int game) {
  if (!A::IndexFits(game, kMaxGames, kAtGame)) return false;
  GameRecord& record = *t.games[game];
  const int16_t n = record.resultCount;
  if (!A::CountFits(n, kMaxResults)) return false;
  // Integer partial sums below 2^38: the sum is exact.
  Real pointsSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    if (!A::IndexFits(i, kMaxResults, kAtResult)) return false;
    pointsSum = A::Add(pointsSum, static_cast<Real>(record.results[i]->points), kAtPointsSum);
  }
  // n * referenceValue first, then the quotient; (sum / n) / referenceValue
  // can differ in the last bit.
  const Real expectedSum = A::Multiply(static_cast<Real>(n), record.referenceValue, kAtExpectedSum);
  const Real relativeGameValue = A::Divide(pointsSum, expectedSum, kAtRelativeGameValue);
  if (!A::NoFault(relativeGameValue)) return false;
  record.relativeGameValue = relativeGameValue;
  return true;
}

}  // namespace

// The factor depends only on gamesPlayed and strength, which the step does
// not change: asked for once before the first game, it has the value (and
// the failure) that asking before every game would give.
//
// Every part is made unchecked first, and again with every check when it
// faulted. A game reads only strengths, points and its own counts, so
// making it again gives the same values; the checked game stops at its
// first faulting operation with that operation's error. The flags are
// asked after every game, and an unchecked game that faulted has changed
// nothing that the checked game does not set again before it can fault
// (see UncheckedStrengths), so what the step leaves behind is what the checked
// step alone would leave. The flags are sticky: they are cleared once, and
// after a checked part (which raises when the flags were right) once more.
void ComputeGameLevelStep(Tournament& t) {
  if (t.playerCount > kMaxPlayers || t.gameCount > kMaxGames) {
    if (t.gameCount >= 1) {
      const Real factor = NormalisationFactor(t);
      for (int game = 1; game <= t.gameCount; ++game) ComputeGameLevels(t, game, factor);
    }
    return;
  }
  ClearRealFaults();
  if (t.gameCount < 1) return;
  UncheckedStrengths strengths{t.playerCount};
  Real factor;
  if (!FactorOfStep(t, strengths, factor)) {
    factor = NormalisationFactor(t);
    for (int game = 1; game <= t.gameCount; ++game) ComputeGameLevels(t, game, factor);
    return;
  }
  for (int game = 1; game <= t.gameCount; ++game) {
    if (!GameLevels(t, strengths, game, factor)) {
      ComputeGameLevels(t, game, factor);
      ClearRealFaults();
    }
  }
}

// The relative game values follow every game level, as in the checked step.
void ComputeLevelStep(Tournament& t) {
  ComputeGameLevelStep(t);
  if (t.gameCount > kMaxGames) {
    for (int game = 1; game <= t.gameCount; ++game) ComputeRelativeGameValue(t, game);
    return;
  }
  ClearRealFaults();
  for (int game = 1; game <= t.gameCount; ++game) {
    if (!RelativeGameValue<PlainArithmetic>(t, game)) {
      ComputeRelativeGameValue(t, game);
      ClearRealFaults();
    }
  }
}

void ComputeLevelStepChecked(Tournament& t) {
  if (t.gameCount >= 1) {
    const Real factor = NormalisationFactor(t);
    for (int game = 1; game <= t.gameCount; ++game) ComputeGameLevels(t, game, factor);
  }
  for (int game = 1; game <= t.gameCount; ++game) ComputeRelativeGameValue(t, game);
}

Real NormalisationFactor(Tournament& t) {
  CheckedStrengths strengths{t.players};
  Real factor = 0.0L;
  FactorOfStep(t, strengths, factor);
  return factor;
}

void ComputeGameLevels(Tournament& t, int game, Real factor) {
  CheckedStrengths strengths{t.players};
  GameLevels(t, strengths, game, factor);
}

void ComputeRelativeGameValue(Tournament& t, int game) {
  RelativeGameValue<CheckedArithmetic>(t, game);
}
