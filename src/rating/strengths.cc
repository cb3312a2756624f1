#include "rating/strengths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/real.h"
#include "base/runtime_error.h"
#include "rating/cycle_formulas.h"
#include "rating/sweep_arithmetic.h"

namespace {

using strengths_site::kAtPlayer;
constexpr Site kAtGame{unit::kStrengths, 0x0002};
using strengths_site::kAtResult;
using strengths_site::kAtGamesPlayed;

// The checked pass: where it gathers each player's gamesPlayed and
// absolute, and its arithmetic. It sums into the records themselves.
struct CheckedSums {
  using Arithmetic = CheckedArithmetic;
  // The players' records.
  PlayerRecord* const* players;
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

struct UncheckedSums {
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
bool ResetPlayerForPass(Tournament& t, Sums& sums, int player) {
  using A = typename Sums::Arithmetic;
  if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
  PlayerRecord& record = *t.players[player];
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
  Real& absolute = sums.Absolute(playerId);
  absolute = AddRankingPointsTo<A>(absolute, result.localValue, result.subjectiveLevel);
  return true;
}

template <typename Sums>
bool AddGameToStrengths(Tournament& t, Sums& sums, int game) {
  using A = typename Sums::Arithmetic;
  if (!A::IndexFits(game, kMaxGames, kAtGame)) return false;
  const GameRecord& record = *t.games[game];
  const int16_t n = record.resultCount;
  if (!A::CountFits(n, kMaxResults)) return false;
  for (int16_t i = 1; i <= n; ++i) {
    if (!A::IndexFits(i, kMaxResults, kAtResult)) return false;
    if (!AddResultToPlayer(sums, *record.results[i])) return false;
  }
  return true;
}

template <typename Sums>
bool FinishPlayerStrength(Tournament& t, Sums& sums, int player) {
  using A = typename Sums::Arithmetic;
  if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
  PlayerRecord& record = *t.players[player];
  sums.Finish(player, record);
  record.strength = StrengthFrom<A>(sums.Absolute(player), sums.GamesPlayed(player));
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
bool StrengthPass(Tournament& t, Sums& sums) {
  using A = typename Sums::Arithmetic;
  const int16_t count = t.playerCount;
  sums.Start(count);
  for (int player = 1; player <= count; ++player) {
    if (!ResetPlayerForPass(t, sums, player)) return false;
  }
  for (int game = 1; game <= t.gameCount; ++game) {
    if (!AddGameToStrengths(t, sums, game)) return false;
  }
  for (int player = 1; player <= count; ++player) {
    if (!FinishPlayerStrength(t, sums, player)) return false;
  }
  return A::NoFault();
}

// sum := the sum of the squared changes of all players, in their order:
// the change, its square, the sum, each rounded. False when the plain
// arithmetic faulted.
template <typename A>
bool SquaredChangesSum(Tournament& t, Real& sum) {
  sum = 0.0L;
  if (!A::CountFits(t.playerCount, kMaxPlayers)) return false;
  for (int player = 1; player <= t.playerCount; ++player) {
    if (!A::IndexFits(player, kMaxPlayers, kAtPlayer)) return false;
    const PlayerRecord& record = *t.players[player];
    sum = AddSquaredChange<A>(sum, record.strength, record.previousStrength);
  }
  return A::NoFault(sum);
}

// Puts back the strengths of players 1 to last that a pass has saved in
// previousStrength, as bytes: every bit, without a slow x87 store.
void RestoreStrengths(Tournament& t, int last) {
  for (int player = 1; player <= last; ++player) {
    std::memcpy(&t.players[player]->strength, &t.players[player]->previousStrength, sizeof(Real));
  }
}

}  // namespace

// The pass is made unchecked first. Besides previousStrength, absolute and
// gamesPlayed, which a pass sets before it reads them, it changes only the
// strengths, and previousStrength keeps them: if it faulted, they are put
// back and the pass is made again with every check. That pass meets the
// same values in the same order, so it stops at the first faulting
// operation with that operation's error, and it leaves behind what the
// checked pass alone would leave.
void ComputeStrengthPass(Tournament& t) {
  if (t.playerCount <= kMaxPlayers && t.gameCount <= kMaxGames) {
    ClearRealFaults();
    UncheckedSums sums{t.playerCount};
    if (StrengthPass(t, sums)) return;
    RestoreStrengths(t, t.playerCount);
  }
  ComputeStrengthPassChecked(t);
}

void ComputeStrengthPassChecked(Tournament& t) {
  CheckedSums sums{t.players};
  StrengthPass(t, sums);
}

bool SumSquaredChanges(Tournament& t, Real& sum) {
  ClearRealFaults();
  return SquaredChangesSum<PlainArithmetic>(t, sum);
}

void SumSquaredChangesChecked(Tournament& t, Real& sum) {
  SquaredChangesSum<CheckedArithmetic>(t, sum);
}
