#include "rating/strengths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/field_format.h"
#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/ranking_points.h"
#include "rating/sweep_arithmetic.h"

Real deviation;

namespace {

using strengths_site::kAtPlayer;
constexpr Site kAtGame{unit::kStrengths, 0x0002};
using strengths_site::kAtResult;
using strengths_site::kAtGamesPlayed;
using strengths_site::kAtTerm;
using strengths_site::kAtAbsolute;
using strengths_site::kAtStrength;
using strengths_site::kAtChange;
using strengths_site::kAtSquare;
using strengths_site::kAtDeviation;

// Where a pass gathers each player's gamesPlayed and absolute, and with
// which arithmetic. The checked pass sums into the records themselves.
struct RecordSums {
  using Arithmetic = CheckedArithmetic;
  // Player numbers beyond it are a range fault.
  int16_t playerLimit = kMaxPlayers;

  int16_t& GamesPlayed(int player) { return players[player]->gamesPlayed; }
  Real& Absolute(int player) { return players[player]->absolute; }
  void Start(int16_t) {}
  void Reset(int, PlayerRecord& record) {
    record.strength = 0.0L;
    record.absolute = 0.0L;
    record.gamesPlayed = 0;
  }
  void Finish(int, PlayerRecord&) {}
};

// The unchecked pass sums into these, indexed like players: a few hundred
// kilobytes of records, met in the order of the results, would not stay in
// the cache; the sums do. Each player's sums are copied into the record
// when the pass finishes the player. The strength is not zeroed: the pass
// overwrites it, and after a fault previousStrength gives it back.
Real absoluteOf[kMaxPlayers + 1];
int16_t gamesPlayedOf[kMaxPlayers + 1];

struct DenseSums {
  using Arithmetic = PlainArithmetic;
  // playerCount, at most kMaxPlayers: a player number beyond it ends the
  // pass before it is used.
  int16_t playerLimit;

  int16_t& GamesPlayed(int player) { return gamesPlayedOf[player]; }
  Real& Absolute(int player) { return absoluteOf[player]; }
  // The sums of all players are zeroed at once. Zeros and copies of whole
  // Reals need no x87 load and store: 0.0 is all zero bytes, and a copy
  // keeps every bit.
  void Start(int16_t count) {
    if (count < 1) return;
    std::memset(&absoluteOf[1], 0, sizeof(Real) * static_cast<std::size_t>(count));
    std::memset(&gamesPlayedOf[1], 0, sizeof(int16_t) * static_cast<std::size_t>(count));
  }
  void Reset(int, PlayerRecord&) {}
  void Finish(int player, PlayerRecord& record) {
    record.gamesPlayed = gamesPlayedOf[player];
    std::memcpy(&record.absolute, &absoluteOf[player], sizeof(Real));
  }
};

// The pieces of a pass, over either kind of sums. Each returns false when
// the plain arithmetic met a fault that ends the pass before the offending
// access; the checked one raises it instead.

template <typename Sums>
bool ResetPlayerForPass(Sums& sums, int player) {
  using A = typename Sums::Arithmetic;
  if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
  PlayerRecord& record = *players[player];
  // A copy keeps every bit.
  std::memcpy(&record.previousStrength, &record.strength, sizeof(Real));
  sums.Reset(player, record);
  return true;
}

template <typename Sums>
bool AddResultToPlayer(Sums& sums, const ResultRecord& result) {
  using A = typename Sums::Arithmetic;
  const int16_t playerId = result.playerId;
  if (!A::InRange(playerId, 1, sums.playerLimit, kAtPlayer)) return false;
  if (!A::Add16(sums.GamesPlayed(playerId), 1, kAtGamesPlayed)) return false;
  // The product is rounded first, then the sum: two roundings.
  const Real term = RankingPoints<A>(result, kAtTerm);
  Real& absolute = sums.Absolute(playerId);
  absolute = A::Add(absolute, term, kAtAbsolute);
  return true;
}

template <typename Sums>
bool AddGameToStrengths(Sums& sums, int game) {
  using A = typename Sums::Arithmetic;
  if (!A::IndexFits(game, kMaxGames, kAtGame)) return false;
  const GameRecord& record = *games[game];
  const int16_t n = record.resultCount;
  if (!A::CountFits(n, kMaxResults)) return false;
  for (int16_t i = 1; i <= n; ++i) {
    if (!A::IndexFits(i, kMaxResults, kAtResult)) return false;
    if (!AddResultToPlayer(sums, *record.results[i])) return false;
  }
  return true;
}

template <typename Sums>
bool FinishPlayerStrength(Sums& sums, int player) {
  using A = typename Sums::Arithmetic;
  if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
  PlayerRecord& record = *players[player];
  sums.Finish(player, record);
  record.strength = AverageRankingPoints<A>(sums.Absolute(player), sums.GamesPlayed(player),
                                            kAtStrength);
  return true;
}

// All players are reset before the first term is added and no strength is
// divided out before the last game, so every term of a pass uses the
// subjective levels of the last level step only. Each player's absolute
// takes its terms in the order of the games and, within a game, of the
// results; every sum is rounded, so this order is part of the result.
// False when the plain arithmetic faulted: the pass must be made again,
// checked. The plain pass is made only with playerCount <= kMaxPlayers and
// gameCount <= kMaxGames, so that it can end early only in a game, after
// every player has been reset.
template <typename Sums>
bool StrengthPass(Sums& sums) {
  using A = typename Sums::Arithmetic;
  const int16_t count = playerCount;
  sums.Start(count);
  for (int player = 1; player <= count; ++player) {
    if (!ResetPlayerForPass(sums, player)) return false;
  }
  for (int game = 1; game <= gameCount; ++game) {
    if (!AddGameToStrengths(sums, game)) return false;
  }
  for (int player = 1; player <= count; ++player) {
    if (!FinishPlayerStrength(sums, player)) return false;
  }
  return A::NoFault();
}

// sum := the sum of the squared changes of all players, in their order:
// the change, its square, the sum, each rounded. False when the plain
// arithmetic faulted.
template <typename A>
bool SumSquaredChanges(Real& sum) {
  sum = 0.0L;
  if (!A::CountFits(playerCount, kMaxPlayers)) return false;
  for (int player = 1; player <= playerCount; ++player) {
    if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
    const PlayerRecord& record = *players[player];
    const Real change = A::Subtract(record.strength, record.previousStrength, kAtChange);
    sum = A::Add(sum, A::Multiply(change, change, kAtSquare), kAtDeviation);
  }
  return A::NoFault(sum);
}

// Each player's results, listed once for the tables as they stand: the
// results of player p are resultsOfPlayer[firstResultOf[p] ..
// firstResultOf[p + 1] - 1], in the order of the games and, within a game,
// of the results, which is the order in which a pass adds their terms. The
// list holds for one generation of the tables and the result counts it
// was made from; a player number in it that is no longer its result's is
// noticed as the pass meets it.
// The list takes memory only while the iteration needs it (see
// ReleaseResultsOfPlayers).
std::vector<const ResultRecord*> resultsOfPlayer;
int32_t firstResultOf[kMaxPlayers + 2];
int16_t listedResultCount[kMaxGames + 1];
uint32_t listedGeneration;
int16_t listedPlayerCount = -1;
int16_t listedGameCount = -1;
// False when the tables cannot be listed (a player number outside
// 1..playerCount, more than 100 results in a game, a player with more than
// 32767 results): such a pass goes game by game.
bool listUsable;

// True when the list was made from the tables as they stand.
bool ListIsCurrent() {
  if (listedGeneration != tablesGeneration || listedPlayerCount != playerCount ||
      listedGameCount != gameCount) {
    return false;
  }
  for (int game = 1; game <= gameCount; ++game) {
    if (games[game]->resultCount != listedResultCount[game]) return false;
  }
  return true;
}

void ListResultsOfPlayers() {
  listedGeneration = tablesGeneration;
  listedPlayerCount = playerCount;
  listedGameCount = gameCount;
  listUsable = false;
  const int16_t count = playerCount;
  std::memset(firstResultOf, 0, sizeof firstResultOf);
  for (int game = 1; game <= gameCount; ++game) {
    const GameRecord& record = *games[game];
    const int16_t n = record.resultCount;
    listedResultCount[game] = n;
    if (n > kMaxResults) return;
    for (int16_t i = 1; i <= n; ++i) {
      const int16_t player = record.results[i]->playerId;
      if (player < 1 || player > count) return;
      ++firstResultOf[player + 1];
    }
  }
  // The counts become the starts.
  firstResultOf[1] = 0;
  for (int player = 1; player <= count; ++player) {
    if (firstResultOf[player + 1] > INT16_MAX) return;
    firstResultOf[player + 1] += firstResultOf[player];
  }
  // Without memory for the list the pass goes over the games, as it can.
  try {
    resultsOfPlayer.resize(static_cast<std::size_t>(firstResultOf[count + 1]));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int game = 1; game <= gameCount; ++game) {
    const GameRecord& record = *games[game];
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      const ResultRecord* result = record.results[i];
      resultsOfPlayer[firstResultOf[result->playerId]++] = result;
    }
  }
  // Each start has moved on to the next player's; put them back.
  for (int player = count; player >= 1; --player) firstResultOf[player + 1] = firstResultOf[player];
  firstResultOf[1] = 0;
  listUsable = true;
}

// The unchecked pass player by player: each player's sum stays in a
// register while the player's terms are added in the order of the list,
// which is the order of the games and results, so every sum is rounded as
// in the pass over the games. No term reads a strength, so finishing each
// player at once gives every value that the three sweeps give. Ends early
// when a result of the list no longer names its player; the strengths are
// put back then and after a floating fault.
enum class ByPlayer { kDone, kFaulted, kNotListed };

// Puts back the strengths of players 1 to last that a pass has saved, as
// bytes: every bit, without a slow x87 store.
void RestoreStrengths(int last) {
  for (int player = 1; player <= last; ++player) {
    std::memcpy(&players[player]->strength, &players[player]->previousStrength, sizeof(Real));
  }
}

ByPlayer StrengthPassByPlayer() {
  const int16_t count = playerCount;
  for (int player = 1; player <= count; ++player) {
    PlayerRecord& record = *players[player];
    // A copy keeps every bit.
    std::memcpy(&record.previousStrength, &record.strength, sizeof(Real));
    const int32_t end = firstResultOf[player + 1];
    Real absolute = 0.0L;
    for (int32_t k = firstResultOf[player]; k < end; ++k) {
      const ResultRecord& result = *resultsOfPlayer[k];
      if (result.playerId != player) {
        RestoreStrengths(player);
        return ByPlayer::kNotListed;
      }
      // The product is rounded first, then the sum: two roundings.
      absolute = absolute + RankingPoints<PlainArithmetic>(result, kAtTerm);
    }
    const auto gamesPlayed = static_cast<int16_t>(end - firstResultOf[player]);
    record.gamesPlayed = gamesPlayed;
    record.absolute = absolute;
    record.strength = AverageRankingPoints<PlainArithmetic>(absolute, gamesPlayed, kAtStrength);
  }
  if (PlainArithmetic::NoFault()) return ByPlayer::kDone;
  RestoreStrengths(count);
  return ByPlayer::kFaulted;
}

}  // namespace

// The pass is made unchecked first. Besides previousStrength, absolute and
// gamesPlayed, which a pass sets before it reads them, it changes only the
// strengths, and previousStrength keeps them: if it faulted, they are put
// back and the pass is made again with every check. That pass meets the
// same values in the same order, so it stops at the first faulting
// operation with that operation's error, and it leaves behind what the
// checked pass alone would leave.
//
// The pass goes player by player while the tables can be listed so; when
// a result no longer names the player it is listed for, the pass goes over
// the games instead.
void ComputeStrengthPass() {
  if (playerCount <= kMaxPlayers && gameCount <= kMaxGames) {
    if (!ListIsCurrent()) ListResultsOfPlayers();
    ClearRealFaults();
    if (listUsable) {
      const ByPlayer outcome = StrengthPassByPlayer();
      if (outcome == ByPlayer::kDone) return;
      if (outcome == ByPlayer::kFaulted) {
        ComputeStrengthPassChecked();
        return;
      }
      ClearRealFaults();
    }
    DenseSums sums{playerCount};
    if (StrengthPass(sums)) return;
    RestoreStrengths(playerCount);
  }
  ComputeStrengthPassChecked();
}

void ReleaseResultsOfPlayers() {
  std::vector<const ResultRecord*>().swap(resultsOfPlayer);
  listedPlayerCount = -1;
}

void ComputeStrengthPassChecked() {
  RecordSums sums;
  StrengthPass(sums);
}

bool FixedPointReached() {
  // Unchecked into a sum of its own first; a fault measures again with
  // every check, which raises.
  ClearRealFaults();
  Real sum;
  if (SumSquaredChanges<PlainArithmetic>(sum)) {
    deviation = sum;
  } else {
    MeasureDeviationChecked();
  }
  // The threshold itself counts as converged.
  const bool converged = deviation <= convergenceThreshold;
  ShowAt(20, 16, "Abweichung vom Fixpunkt: ");
  TheConsole().Write(FormatReal(deviation, 13, 8));
  return converged;
}

// Sums in place, as the checked measure always has.
void MeasureDeviationChecked() { SumSquaredChanges<CheckedArithmetic>(deviation); }
