#include "rating/fast_cycles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/real.h"
#include "data/tables.h"
#include "rating/cycle_formulas.h"
#include "rating/pair_arithmetic.h"

namespace {

using P = PairArithmetic;

// A copy of a whole Real as bytes keeps every bit and needs no slow x87
// load and store.
void CopyReal(Real& to, const Real& from) { std::memcpy(&to, &from, sizeof(Real)); }

// The convergence test's sum and the next factor's weighted sum over the
// strengths that the records hold and those before them, in the order of
// the players, each with its formula. False when a flag was raised.
bool MeasureRecords(const Tournament& t, const int16_t* gamesPlayed, Real& sum, Real& weighted) {
  ClearRealFaults();
  Real squares = 0.0L;
  Real products = 0.0L;
  for (int p = 1; p <= t.playerCount; ++p) {
    const PlayerRecord& record = *t.players[p];
    squares = AddSquaredChange<P>(squares, record.strength, record.previousStrength);
    products = AddWeightedStrength<P>(products, gamesPlayed[p], record.strength);
  }
  if (RealFaultRaised(squares) || RealFaultRaised(products)) return false;
  sum = squares;
  weighted = products;
  return true;
}

}  // namespace

bool FastCycles::Make() {
  if (tournament_.playerCount < 1 || tournament_.playerCount > kMaxPlayers || tournament_.gameCount < 1 || tournament_.gameCount > kMaxGames) {
    return false;
  }
  try {
    return MakeArrays();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool FastCycles::TakeUp() {
  const int count = tournament_.playerCount;
  for (int p = 1; p <= count; ++p) {
    if (!P::Holds(tournament_.players[p]->strength)) return false;
  }
  if (!MeasureRecords(tournament_, gamesPlayed_.data(), deviation_, weighted_)) return false;
  ++generation_;
  Pair* pairs = Strengths(generation_);
  for (int p = 1; p <= count; ++p) pairs[p] = P::Split(tournament_.players[p]->strength);
  recordsAt_ = generation_;
  active_ = true;
  return true;
}

bool FastCycles::MakeArrays() {
  const int count = tournament_.playerCount;
  const auto playerSlots = static_cast<std::size_t>(count) + 1;
  const auto gameSlots = static_cast<std::size_t>(tournament_.gameCount) + 1;
  // What the checked first cycle has met already: no player number outside
  // 1..playerCount, no more than 100 results in a game and at least two,
  // no player without results, no more than 32767 results.
  firstEntry_.assign(playerSlots + 1, 0);
  int total = 0;
  for (int game = 1; game <= tournament_.gameCount; ++game) {
    const GameRecord& record = *tournament_.games[game];
    if (record.resultCount < 2 || record.resultCount > kMaxResults) return false;
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      const ResultRecord& result = *record.results[i];
      if (result.playerId < 1 || result.playerId > count) return false;
      if (!P::HoldsLocal(result.localValue)) return false;
      ++firstEntry_[static_cast<std::size_t>(result.playerId) + 1];
    }
    total += record.resultCount;
  }
  if (total > INT16_MAX) return false;
  gamesSum_ = static_cast<int16_t>(total);
  gamesPlayed_.assign(playerSlots, 0);
  for (int p = 1; p <= count; ++p) {
    const int32_t played = firstEntry_[static_cast<std::size_t>(p) + 1];
    if (played < 1) return false;
    gamesPlayed_[static_cast<std::size_t>(p)] = static_cast<int16_t>(played);
    firstEntry_[static_cast<std::size_t>(p) + 1] += firstEntry_[static_cast<std::size_t>(p)];
  }
  for (auto& v : strengths_) v.assign(playerSlots, Pair{});
  for (auto& v : sums_) v.assign(gameSlots, Pair{});
  for (auto& v : gameLevels_) v.assign(gameSlots, 0.0L);
  resultCount_.assign(gameSlots, 0.0f);
  otherCount_.assign(gameSlots, 0.0f);

  const auto entries = static_cast<std::size_t>(total);
  valueHi_.resize(entries);
  valueLo_.resize(entries);
  gameOf_.resize(entries);
  std::vector<int32_t> next(firstEntry_.begin(), firstEntry_.end() - 1);
  for (int game = 1; game <= tournament_.gameCount; ++game) {
    const GameRecord& record = *tournament_.games[game];
    resultCount_[static_cast<std::size_t>(game)] = record.resultCount;
    otherCount_[static_cast<std::size_t>(game)] = static_cast<float>(record.resultCount - 1);
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      const ResultRecord& result = *record.results[i];
      const auto e = static_cast<std::size_t>(next[static_cast<std::size_t>(result.playerId)]++);
      const LocalPair value = P::SplitLocal(result.localValue);
      valueHi_[e] = value.hi;
      valueLo_[e] = value.lo;
      gameOf_[e] = static_cast<int16_t>(game);
    }
  }
  // Four games are summed side by side; those of like result counts end
  // together.
  gameOrder_.resize(static_cast<std::size_t>(tournament_.gameCount));
  for (int game = 1; game <= tournament_.gameCount; ++game) {
    gameOrder_[static_cast<std::size_t>(game - 1)] = static_cast<int16_t>(game);
  }
  std::stable_sort(gameOrder_.begin(), gameOrder_.end(),
                   [this](int16_t a, int16_t b) {
                     return tournament_.games[a]->resultCount < tournament_.games[b]->resultCount;
                   });
  firstPlayer_.assign(gameSlots, 0);
  playerOf_.resize(entries);
  std::size_t at = 0;
  for (int k = 0; k < tournament_.gameCount; ++k) {
    const GameRecord& record = *tournament_.games[gameOrder_[static_cast<std::size_t>(k)]];
    firstPlayer_[static_cast<std::size_t>(k)] = static_cast<int32_t>(at);
    for (int16_t i = 1; i <= record.resultCount; ++i) playerOf_[at++] = record.results[i]->playerId;
  }
  firstPlayer_[static_cast<std::size_t>(tournament_.gameCount)] = static_cast<int32_t>(at);
  return true;
}

// A player's absolute in a cycle of the game sums `sums`, the player's
// strength before it and its factor: each subjective level that a term
// needs, formed from its game's sum, and the terms added in the order of
// the games and results, as the pass adds them. The cycle and the records
// written after it use this one form.
[[gnu::always_inline]] inline Real FastCycles::AbsoluteOf(int p, const Pair* sums, Real strength,
                                                        Real factor) const {
  const double* valueHi = valueHi_.data();
  const float* valueLo = valueLo_.data();
  const int16_t* gameOf = gameOf_.data();
  const float* otherCount = otherCount_.data();
  const int32_t end = firstEntry_[static_cast<std::size_t>(p) + 1];
  Real absolute = 0.0L;
  for (int32_t e = firstEntry_[static_cast<std::size_t>(p)]; e < end; ++e) {
    const int16_t game = gameOf[e];
    const Real level = SubjectiveLevelOf<P>(sums[game], strength, otherCount[game], factor);
    absolute = AddRankingPointsTo<P>(absolute, LocalPair{valueHi[e], valueLo[e]}, level);
  }
  return absolute;
}

// The level step and the pass of one cycle, fused, from the state of the
// last cycle:
//   - the factor, from the weighted sum that the last cycle's measure
//     formed;
//   - each game's strength sum, once, in the order of its results and from
//     0, as the step sums it (four games side by side, each its own chain,
//     so that no sum waits for another), and its game level;
//   - the pass, player by player: the absolute (AbsoluteOf), and the
//     strength; and in the same sweep the convergence test's measure and
//     the next factor's weighted sum, from the strengths as they are formed.
// The flags are asked after the sums and after the pass.
FastCycles::Outcome FastCycles::Cycle() {
  const int from = generation_;
  const int to = generation_ + 1;
  const Pair* before = Strengths(from);
  Pair* sums = Sums(to);
  Real* gameLevels = GameLevels(to);
  const float* resultCount = resultCount_.data();
  const int16_t* playerOf = playerOf_.data();
  const int32_t* firstPlayer = firstPlayer_.data();
  const int16_t* order = gameOrder_.data();

  ClearRealFaults();
  const Real factor = NormalisationFactorFrom<P>(gamesSum_, weighted_);
  bool pairable = true;
  auto finishGame = [&](int k, Real sum) {
    const int16_t game = order[k];
    pairable &= P::Holds(sum);
    if (pairable) P::SplitInto(sum, sums[game]);
    gameLevels[game] = GameLevelOf<P>(sum, resultCount[game], factor);
  };
  auto add = [before](Real sum, int16_t player) { return AddToStrengthSum<P>(sum, before[player]); };
  int k = 0;
  for (; k + 4 <= tournament_.gameCount; k += 4) {
    const int16_t* p0 = playerOf + firstPlayer[k];
    const int16_t* p1 = playerOf + firstPlayer[k + 1];
    const int16_t* p2 = playerOf + firstPlayer[k + 2];
    const int16_t* p3 = playerOf + firstPlayer[k + 3];
    // The first of the four has the fewest results.
    const int32_t n0 = firstPlayer[k + 1] - firstPlayer[k];
    Real s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
    for (int32_t i = 0; i < n0; ++i) {
      s0 = add(s0, p0[i]);
      s1 = add(s1, p1[i]);
      s2 = add(s2, p2[i]);
      s3 = add(s3, p3[i]);
    }
    finishGame(k, s0);
    // Each of the others goes on alone over the results it has beyond.
    for (int32_t i = n0; i < firstPlayer[k + 2] - firstPlayer[k + 1]; ++i) s1 = add(s1, p1[i]);
    finishGame(k + 1, s1);
    for (int32_t i = n0; i < firstPlayer[k + 3] - firstPlayer[k + 2]; ++i) s2 = add(s2, p2[i]);
    finishGame(k + 2, s2);
    for (int32_t i = n0; i < firstPlayer[k + 4] - firstPlayer[k + 3]; ++i) s3 = add(s3, p3[i]);
    finishGame(k + 3, s3);
  }
  for (; k < tournament_.gameCount; ++k) {
    Real s = 0.0L;
    for (int32_t i = firstPlayer[k]; i < firstPlayer[k + 1]; ++i) s = add(s, playerOf[i]);
    finishGame(k, s);
  }
  if (RealFaultRaised(gameLevels[order[tournament_.gameCount - 1]])) {
    Leave();
    ++count_.faulted;
    return Outcome::kFaulted;
  }
  if (!pairable) {
    Leave();
    ++count_.unpaired;
    return Outcome::kUnpaired;
  }

  // The pass, and in the same sweep over the players, in their order, the
  // convergence test's measure and the next factor's weighted sum.
  Pair* after = Strengths(to);
  const int count = tournament_.playerCount;
  Real squares = 0.0L;
  Real weighted = 0.0L;
  for (int p = 1; p <= count; ++p) {
    const Real previous = P::Of(before[p]);
    const int16_t played = gamesPlayed_[static_cast<std::size_t>(p)];
    const Real strength = StrengthFrom<P>(AbsoluteOf(p, sums, previous, factor), played);
    pairable &= P::Holds(strength);
    if (pairable) P::SplitInto(strength, after[p]);
    squares = AddSquaredChange<P>(squares, strength, previous);
    weighted = AddWeightedStrength<P>(weighted, played, strength);
  }
  if (RealFaultRaised(squares) || RealFaultRaised(weighted)) {
    Leave();
    ++count_.faulted;
    return Outcome::kFaulted;
  }
  factors_[to & 1] = factor;
  generation_ = to;
  ++count_.kept;
  // The next cycle needs every strength as a pair: without them the
  // records take over, and the convergence test measures again.
  if (!pairable) {
    Leave();
    ++count_.keptThenTakenOver;
    return Outcome::kKept;
  }
  deviation_ = squares;
  weighted_ = weighted;
  return Outcome::kKept;
}

// The records as the cycle of `generation` left them: each player's
// strength before it, absolute and strength after it formed again as the
// cycle formed them, each game's level, and each result's subjective level
// formed again from its game's sum, so all with the same bits. Nothing to
// do when the records hold that state already.
void FastCycles::WriteBack(int generation) {
  if (generation == recordsAt_) return;
  const Pair* before = Strengths(generation - 1);
  const Pair* sums = Sums(generation);
  const Real* gameLevels = GameLevels(generation);
  const Real factor = factors_[generation & 1];
  for (int p = 1; p <= tournament_.playerCount; ++p) {
    PlayerRecord& record = *tournament_.players[p];
    const Real strength = P::Of(before[p]);
    const Real absolute = AbsoluteOf(p, sums, strength, factor);
    record.previousStrength = strength;
    record.absolute = absolute;
    record.strength = StrengthFrom<P>(absolute, gamesPlayed_[static_cast<std::size_t>(p)]);
  }
  for (int game = 1; game <= tournament_.gameCount; ++game) {
    GameRecord& record = *tournament_.games[game];
    CopyReal(record.gameLevel, gameLevels[game]);
    const int16_t otherCount = static_cast<int16_t>(record.resultCount - 1);
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      ResultRecord& result = *record.results[i];
      result.subjectiveLevel =
          SubjectiveLevelOf<P>(sums[game], P::Of(before[result.playerId]), otherCount, factor);
    }
  }
  recordsAt_ = generation;
}
