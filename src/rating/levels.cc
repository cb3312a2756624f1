#include "rating/levels.h"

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

PlayerRecord& Player(int index) {
  CheckIndex(index, 1, kMaxPlayers, kAtPlayer);
  return *players[index];
}

GameRecord& Game(int index) {
  CheckIndex(index, 1, kMaxGames, kAtGame);
  return *games[index];
}

ResultRecord& Result(const GameRecord& game, int index) {
  CheckIndex(index, 1, kMaxResults, kAtResult);
  return *game.results[index];
}

}  // namespace

// The factor depends only on gamesPlayed and strength, which the step does
// not change: asked for once before the first game, it has the value (and
// the failure) that asking before every game would give.
void ComputeLevelStep() {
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
    const PlayerRecord& record = Player(player);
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
  GameRecord& record = Game(game);
  const int16_t n = record.resultCount;
  Real strengthSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    ResultRecord& result = Result(record, i);
    result.subjectiveLevel = Player(result.playerId).strength;
    strengthSum = Add(strengthSum, result.subjectiveLevel, kAtStrengthSum);
  }
  for (int16_t i = 1; i <= n; ++i) {
    ResultRecord& result = Result(record, i);
    // The difference, the quotient, the product: three roundings in this
    // order. One result gives 0 / 0: 207.
    const Real others = Subtract(strengthSum, result.subjectiveLevel, kAtOthers);
    const int16_t otherCount = CheckedSubtract16(n, 1, kAtOtherCount);
    const Real mean = Divide(others, static_cast<Real>(otherCount), kAtOthersMean);
    result.subjectiveLevel = Multiply(mean, factor, kAtSubjectiveLevel);
  }
  const Real mean = Divide(strengthSum, static_cast<Real>(n), kAtGameMean);
  record.gameLevel = Multiply(mean, factor, kAtGameLevel);
}

void ComputeRelativeGameValue(int game) {
  GameRecord& record = Game(game);
  const int16_t n = record.resultCount;
  // Integer partial sums below 2^38: the sum is exact.
  Real pointsSum = 0.0L;
  for (int16_t i = 1; i <= n; ++i) {
    pointsSum = Add(pointsSum, static_cast<Real>(Result(record, i).points), kAtPointsSum);
  }
  // n * referenceValue first, then the quotient; (sum / n) / referenceValue
  // can differ in the last bit.
  const Real expectedSum =
      Multiply(static_cast<Real>(n), record.referenceValue, kAtExpectedSum);
  record.relativeGameValue = Divide(pointsSum, expectedSum, kAtRelativeGameValue);
}
