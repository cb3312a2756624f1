#include "rating/levels.h"

#include <cstdint>
#include <cstring>

#include "data/tables.h"
#include "run/real.h"
#include "run/runtime_error.h"

namespace {

constexpr Site kAtPlayer{unit::kLevels, 0x0001};
constexpr Site kAtGame{unit::kLevels, 0x0002};
constexpr Site kAtResult{unit::kLevels, 0x0003};
constexpr Site kAtWeightedTerm{unit::kLevels, 0x0004};
constexpr Site kAtWeightedSum{unit::kLevels, 0x0005};
constexpr Site kAtGamesSum{unit::kLevels, 0x0006};
constexpr Site kAtFactor{unit::kLevels, 0x0007};
constexpr Site kAtStrengthSum{unit::kLevels, 0x0008};
constexpr Site kAtOthers{unit::kLevels, 0x0009};
constexpr Site kAtOtherCount{unit::kLevels, 0x000A};
constexpr Site kAtOthersMean{unit::kLevels, 0x000B};
constexpr Site kAtSubjectiveLevel{unit::kLevels, 0x000C};
constexpr Site kAtGameMean{unit::kLevels, 0x000D};
constexpr Site kAtGameLevel{unit::kLevels, 0x000E};
constexpr Site kAtPointsSum{unit::kLevels, 0x000F};
constexpr Site kAtExpectedSum{unit::kLevels, 0x0010};
constexpr Site kAtRelativeGameValue{unit::kLevels, 0x0011};

// The unchecked forms of the step's parts. Each asks the x87 flags at its
// end, and any other fault (an index outside its table) ends it before the
// offending access. A part that returns false has left the tables as it
// found them (the game levels put back what they overwrote) and must be
// made again, checked.

// The strengths as the factor met them, indexed like players: the games
// meet their players in no order, and a few hundred kilobytes of records
// would not stay in the cache; these do.
Real strengthOf[kMaxPlayers + 1];

// factor := the normalisation factor, when no operation faulted; fills
// strengthOf. Called with playerCount <= kMaxPlayers.
bool UncheckedNormalisationFactor(Real& factor) {
  Real weighted = 0.0L;
  int gamesSum = 0;
  for (int player = 1; player <= playerCount; ++player) {
    const PlayerRecord& record = *players[player];
    strengthOf[player] = record.strength;
    const Real term = static_cast<Real>(record.gamesPlayed) * record.strength;
    weighted = weighted + term;
    gamesSum += record.gamesPlayed;
    if (gamesSum < INT16_MIN || gamesSum > INT16_MAX) return false;
  }
  factor = static_cast<Real>(gamesSum) / weighted;
  return !RealFaultRaised(factor);
}

// The levels that one game had before the step, kept until no operation
// has faulted: a faulting game must be left as the checked game leaves it.
Real previousSubjectiveLevel[kMaxResults + 1];

// With strengthOf filled for this step.
bool UncheckedGameLevels(GameRecord& record, Real factor) {
  const int16_t n = record.resultCount;
  if (n > kMaxResults) return false;
  Real strengthSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    const int16_t playerId = record.results[i]->playerId;
    if (playerId < 1 || playerId > playerCount) return false;
    strengthSum = strengthSum + strengthOf[playerId];
  }
  // n - 1 cannot overflow for n >= 1, and without results it is not used.
  const Real otherCount = static_cast<Real>(n - 1);
  // Copies keep every bit and need no x87 load and store.
  for (int16_t i = 1; i <= n; ++i) {
    ResultRecord& result = *record.results[i];
    std::memcpy(&previousSubjectiveLevel[i], &result.subjectiveLevel, sizeof(Real));
    // The difference, the quotient, the product: three roundings in this
    // order.
    const Real others = strengthSum - strengthOf[result.playerId];
    const Real mean = others / otherCount;
    result.subjectiveLevel = mean * factor;
  }
  const Real mean = strengthSum / static_cast<Real>(n);
  const Real gameLevel = mean * factor;
  if (RealFaultRaised(gameLevel)) {
    for (int16_t i = 1; i <= n; ++i) {
      std::memcpy(&record.results[i]->subjectiveLevel, &previousSubjectiveLevel[i],
                  sizeof(Real));
    }
    return false;
  }
  record.gameLevel = gameLevel;
  return true;
}

bool UncheckedRelativeGameValue(GameRecord& record) {
  const int16_t n = record.resultCount;
  if (n > kMaxResults) return false;
  Real pointsSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    pointsSum = pointsSum + static_cast<Real>(record.results[i]->points);
  }
  const Real expectedSum = static_cast<Real>(n) * record.referenceValue;
  const Real relativeGameValue = pointsSum / expectedSum;
  if (RealFaultRaised(relativeGameValue)) return false;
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
// nothing, so what the step leaves behind is what the checked step alone
// would leave. The flags are sticky: they are cleared once, and after a
// checked part (which raises when the flags were right) once more.
void ComputeLevelStep() {
  if (playerCount > kMaxPlayers || gameCount > kMaxGames) {
    ComputeLevelStepChecked();
    return;
  }
  ClearRealFaults();
  if (gameCount >= 1) {
    Real factor;
    if (!UncheckedNormalisationFactor(factor)) {
      ComputeLevelStepChecked();
      return;
    }
    for (int game = 1; game <= gameCount; ++game) {
      if (!UncheckedGameLevels(*games[game], factor)) {
        ComputeGameLevels(game, factor);
        ClearRealFaults();
      }
    }
  }
  for (int game = 1; game <= gameCount; ++game) {
    if (!UncheckedRelativeGameValue(*games[game])) {
      ComputeRelativeGameValue(game);
      ClearRealFaults();
    }
  }
}

void ComputeLevelStepChecked() {
  if (gameCount >= 1) {
    const Real factor = NormalisationFactor();
    for (int game = 1; game <= gameCount; ++game) ComputeGameLevels(game, factor);
  }
  for (int game = 1; game <= gameCount; ++game) ComputeRelativeGameValue(game);
}

Real NormalisationFactor() {
  Real weighted = 0.0L;
  int16_t gamesSum = 0;
  for (int player = 1; player <= playerCount; ++player) {
    const PlayerRecord& record = PlayerAt(player, kAtPlayer);
    const Real term =
        Multiply(static_cast<Real>(record.gamesPlayed), record.strength, kAtWeightedTerm);
    weighted = Add(weighted, term, kAtWeightedSum);
    // A 16-bit sum: more than 32767 results in all overflow here.
    gamesSum = CheckedAdd16(gamesSum, record.gamesPlayed, kAtGamesSum);
  }
  return Divide(static_cast<Real>(gamesSum), weighted, kAtFactor);
}

// The subjective levels hold the players' strengths s(i) until they are
// overwritten; every subjective level uses the same sum S of them.
void ComputeGameLevels(int game, Real factor) {
  GameRecord& record = GameAt(game, kAtGame);
  const int16_t n = record.resultCount;
  Real strengthSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    ResultRecord& result = ResultAt(record, i, kAtResult);
    result.subjectiveLevel = PlayerAt(result.playerId, kAtPlayer).strength;
    strengthSum = Add(strengthSum, result.subjectiveLevel, kAtStrengthSum);
  }
  // n - 1 is the same for every result of the game; formed once.
  const int16_t otherCount = n >= 1 ? CheckedSubtract16(n, 1, kAtOtherCount) : 0;
  for (int16_t i = 1; i <= n; ++i) {
    ResultRecord& result = ResultAt(record, i, kAtResult);
    // The difference, the quotient, the product: three roundings in this
    // order. One result gives 0 / 0: 207.
    const Real others = Subtract(strengthSum, result.subjectiveLevel, kAtOthers);
    const Real mean = Divide(others, static_cast<Real>(otherCount), kAtOthersMean);
    result.subjectiveLevel = Multiply(mean, factor, kAtSubjectiveLevel);
  }
  const Real mean = Divide(strengthSum, static_cast<Real>(n), kAtGameMean);
  record.gameLevel = Multiply(mean, factor, kAtGameLevel);
}

void ComputeRelativeGameValue(int game) {
  GameRecord& record = GameAt(game, kAtGame);
  const int16_t n = record.resultCount;
  // Integer partial sums below 2^38: the sum is exact.
  Real pointsSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    const Real points = static_cast<Real>(ResultAt(record, i, kAtResult).points);
    pointsSum = Add(pointsSum, points, kAtPointsSum);
  }
  // n * referenceValue first, then the quotient; (sum / n) / referenceValue
  // can differ in the last bit.
  const Real expectedSum =
      Multiply(static_cast<Real>(n), record.referenceValue, kAtExpectedSum);
  record.relativeGameValue = Divide(pointsSum, expectedSum, kAtRelativeGameValue);
}
