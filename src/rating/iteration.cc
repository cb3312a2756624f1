#include "rating/iteration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/field_format.h"
#include "base/real.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/tables.h"
#include "rating/levels.h"
#include "rating/strengths.h"

int16_t passNumber;
Real deviation;

namespace {

using iteration_site::kAtPassNumber;

IterationObserver iterationObserver = nullptr;
bool fastCyclesAllowed = true;
FastCycleCount fastCycleCount;

// Shows the deviation that a convergence test has measured; true when
// converged. The threshold itself counts as converged.
bool ShowDeviation() {
  const bool converged = deviation <= convergenceThreshold;
  ShowAt(20, 16, "Abweichung vom Fixpunkt: ");
  TheConsole().Write(FormatReal(deviation, 13, 8));
  return converged;
}

// A copy of a whole Real as bytes keeps every bit and needs no slow x87
// load and store.
void CopyReal(Real& to, const Real& from) { std::memcpy(&to, &from, sizeof(Real)); }

// ---------------------------------------------------------------------------
// The fast cycle.
//
// A cycle reads each player's strength once for every result of the
// player, each game's strength sum once for every result of the game and
// each result's local value once: those values are held as pairs, hi + lo.
// hi is the Real rounded to double, lo the rest, which the subtraction gives
// exactly: the Real's lowest 11 bits of significand, negated when hi was
// rounded up, so at most 11 bits. hi + lo, added in the x87 unit, is the
// Real again, bit for bit, because the sum is exact. A zero keeps its sign
// in lo as well as in hi (-0 + -0 is -0, -0 + +0 would be +0). A pair is exact only while hi and
// lo are normal numbers of their type: a Real that a pair cannot hold is not
// made one, and the cycle that would need it takes the checked sweeps' way.
struct Pair {
  double hi;
  double lo;
};

// Strengths and sums: hi and lo doubles, so from 2^-1000 (lo's lowest bit
// stays above 2^-1064) to below 2^1023 (hi stays finite however it rounds).
bool Pairable(Real x) {
  const Real magnitude = std::fabs(x);
  return x == 0 || (magnitude >= 0x1p-1000L && magnitude < 0x1p+1023L);
}

// x - hi would make lo +0 for x = -0; lo is then hi itself.
Pair PairOf(Real x) {
  const auto hi = static_cast<double>(x);
  return {hi, x == 0 ? hi : static_cast<double>(x - static_cast<Real>(hi))};
}

// The exact sum.
Real RealOf(const Pair& pair) { return static_cast<Real>(pair.hi) + static_cast<Real>(pair.lo); }

// Local values, read once for every result and cycle, keep lo in a float:
// its 11 bits lie between 2^(e-63) and 2^(e-53) for a Real of exponent e,
// within a float's normal range while e lies within -60..170.
bool LocalPairable(Real x) {
  const Real magnitude = std::fabs(x);
  return x == 0 || (magnitude >= 0x1p-60L && magnitude < 0x1p+170L);
}

// The convergence test's sum and the next factor's weighted sum over the
// strengths after a cycle and before it, in the order of the players, each
// with the operations of its formula in their order: the change, its
// square, the sum; gamesPlayed times the strength, the sum. False when a
// flag was raised.
template <typename After, typename Before>
bool MeasureSums(After after, Before before, const int16_t* gamesPlayed, Real& sum,
                 Real& weighted) {
  ClearRealFaults();
  Real squares = 0.0L;
  Real products = 0.0L;
  for (int p = 1; p <= playerCount; ++p) {
    const Real now = after(p);
    const Real change = now - before(p);
    squares = squares + change * change;
    products = products + static_cast<Real>(gamesPlayed[p]) * now;
  }
  if (RealFaultRaised(squares) || RealFaultRaised(products)) return false;
  sum = squares;
  weighted = products;
  return true;
}

// The iteration's own form of its cycles, made from the tables as they
// stand after the first cycle; the tables do not change while it runs. It
// keeps the state at the end of the last two cycles (the last one's and
// the one before, which a cycle that is handed over goes back to): for
// each, the strengths after it as pairs, each game's strength sum and game
// level, and the factor.
class FastCycles {
 public:
  // False when a local value cannot be a pair or memory runs short: the
  // cycles then take the checked sweeps' way.
  bool Make() {
    if (playerCount < 1 || playerCount > kMaxPlayers || gameCount < 1 || gameCount > kMaxGames) {
      return false;
    }
    try {
      return MakeArrays();
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  bool active() const { return active_; }

  // Takes up the records after a cycle of the checked sweeps' way, when
  // every strength is a pair: measures the deviation and the weighted sum
  // the next cycle starts from, as the convergence test and the next factor
  // do. False, with nothing taken up, when a strength cannot be a pair or
  // the measure faulted (the convergence test then measures again).
  bool TakeUp() {
    const int count = playerCount;
    for (int p = 1; p <= count; ++p) {
      if (!Pairable(players[p]->strength)) return false;
    }
    if (!MeasureSums([](int p) { return players[p]->strength; },
                     [](int p) { return players[p]->previousStrength; }, gamesPlayed_.data(),
                     deviation_, weighted_)) {
      return false;
    }
    ++generation_;
    Pair* pairs = Strengths(generation_);
    for (int p = 1; p <= count; ++p) pairs[p] = PairOf(players[p]->strength);
    recordsAt_ = generation_;
    active_ = true;
    return true;
  }

  // The deviation the last cycle ended with.
  Real deviation() const { return deviation_; }

  // One cycle: level step and strength pass. kKept: the cycle is made.
  // Otherwise it is handed over whole, the records as the last cycle left
  // them, the fast form left: kFaulted after a fault flag, kUnpaired when a
  // game's sum cannot be a pair.
  enum class Outcome { kKept, kFaulted, kUnpaired };
  Outcome Cycle();

  // Writes what the last cycle left into the records.
  void WriteBack() { WriteBack(generation_); }

 private:
  bool MakeArrays();
  void WriteBack(int generation);
  Real AbsoluteOf(int p, const Pair* sums, Real strength, Real factor) const;
  // Leaves the fast form; the records hold what the last cycle left.
  void Leave() {
    WriteBack();
    active_ = false;
  }

  Pair* Strengths(int generation) { return strengths_[static_cast<std::size_t>(generation % 3)].data(); }
  Pair* Sums(int generation) { return sums_[static_cast<std::size_t>(generation & 1)].data(); }
  Real* GameLevels(int generation) { return gameLevels_[static_cast<std::size_t>(generation & 1)].data(); }

  // By player (1..playerCount): the strengths of three generations (after
  // the last cycle, before it, and the cycle being made). A cycle's
  // absolutes, and its strengths where a pair cannot hold them, are formed
  // again when the records are written.
  std::vector<Pair> strengths_[3];
  std::vector<int16_t> gamesPlayed_;
  // Each player's results, in the order of the games and, within a game,
  // of the results, which is the order in which the pass adds their terms:
  // those of player p are firstEntry_[p] .. firstEntry_[p + 1] - 1, each
  // with its local value and its game.
  std::vector<int32_t> firstEntry_;
  std::vector<double> valueHi_;
  std::vector<float> valueLo_;
  std::vector<int16_t> gameOf_;
  // By game (1..gameCount).
  std::vector<Pair> sums_[2];
  std::vector<Real> gameLevels_[2];
  std::vector<float> resultCount_;
  std::vector<float> otherCount_;
  // The games in the order of their result counts, and their players.
  std::vector<int16_t> gameOrder_;
  std::vector<int32_t> firstPlayer_;
  std::vector<int16_t> playerOf_;
  Real factors_[2] = {};
  int16_t gamesSum_ = 0;

  // Generation 1 is the first taken up; 0 stands for no state.
  int generation_ = 0;
  int recordsAt_ = 0;
  bool active_ = false;
  Real deviation_ = 0.0L;
  Real weighted_ = 0.0L;
};

bool FastCycles::MakeArrays() {
  const int count = playerCount;
  const auto playerSlots = static_cast<std::size_t>(count) + 1;
  const auto gameSlots = static_cast<std::size_t>(gameCount) + 1;
  // What the checked first cycle has met already: no player number outside
  // 1..playerCount, no more than 100 results in a game and at least two,
  // no player without results, no more than 32767 results.
  firstEntry_.assign(playerSlots + 1, 0);
  int total = 0;
  for (int game = 1; game <= gameCount; ++game) {
    const GameRecord& record = *games[game];
    if (record.resultCount < 2 || record.resultCount > kMaxResults) return false;
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      const ResultRecord& result = *record.results[i];
      if (result.playerId < 1 || result.playerId > count) return false;
      if (!LocalPairable(result.localValue)) return false;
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
  for (int game = 1; game <= gameCount; ++game) {
    const GameRecord& record = *games[game];
    resultCount_[static_cast<std::size_t>(game)] = record.resultCount;
    otherCount_[static_cast<std::size_t>(game)] = static_cast<float>(record.resultCount - 1);
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      const ResultRecord& result = *record.results[i];
      const auto e = static_cast<std::size_t>(next[static_cast<std::size_t>(result.playerId)]++);
      const auto hi = static_cast<double>(result.localValue);
      valueHi_[e] = hi;
      valueLo_[e] = result.localValue == 0 ? static_cast<float>(hi)
                                           : static_cast<float>(result.localValue - static_cast<Real>(hi));
      gameOf_[e] = static_cast<int16_t>(game);
    }
  }
  // Four games are summed side by side; those of like result counts end
  // together.
  gameOrder_.resize(static_cast<std::size_t>(gameCount));
  for (int game = 1; game <= gameCount; ++game) {
    gameOrder_[static_cast<std::size_t>(game - 1)] = static_cast<int16_t>(game);
  }
  std::stable_sort(gameOrder_.begin(), gameOrder_.end(),
                   [](int16_t a, int16_t b) { return games[a]->resultCount < games[b]->resultCount; });
  firstPlayer_.assign(gameSlots, 0);
  playerOf_.resize(entries);
  std::size_t at = 0;
  for (int k = 0; k < gameCount; ++k) {
    const GameRecord& record = *games[gameOrder_[static_cast<std::size_t>(k)]];
    firstPlayer_[static_cast<std::size_t>(k)] = static_cast<int32_t>(at);
    for (int16_t i = 1; i <= record.resultCount; ++i) playerOf_[at++] = record.results[i]->playerId;
  }
  firstPlayer_[static_cast<std::size_t>(gameCount)] = static_cast<int32_t>(at);
  return true;
}

// A player's absolute in a cycle of the game sums `sums`, the player's
// strength before it and its factor: each subjective level that a term
// needs, formed from its game's sum with the step's operations in the
// step's order (the sum less the player's strength, over the count less
// one, times the factor), each rounded once as the step rounds it, and the
// terms added in the order of the games and results, as the pass adds
// them. The cycle and the records written after it use this one form.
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
    const Real others = RealOf(sums[game]) - strength;
    const Real level = others / static_cast<Real>(otherCount[game]) * factor;
    const Real value = static_cast<Real>(valueHi[e]) + static_cast<Real>(valueLo[e]);
    absolute = absolute + value * level;
  }
  return absolute;
}

// The level step and the pass of one cycle, fused, from the state of the
// last cycle:
//   - the factor: the games' total over the weighted sum that the last
//     cycle's measure formed as the step forms it, one rounding;
//   - each game's strength sum, once, in the order of its results and from
//     0, as the step sums it (four games side by side, each its own chain,
//     so that no sum waits for another), and its game level;
//   - the pass, player by player: the absolute (AbsoluteOf), and the
//     strength, the absolute over the results, one rounding.
// Every value read is the Real itself (the pairs are exact), so every value
// formed is the one that the step and the pass store and read. Within the
// pairs' range only the factor can fault (a weighted sum of 0); the flags
// are asked after the sums and after the pass all the same.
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
  const Real factor = static_cast<Real>(gamesSum_) / weighted_;
  bool pairable = true;
  auto finishGame = [&](int k, Real sum) {
    const int16_t game = order[k];
    pairable &= Pairable(sum);
    if (pairable) sums[game] = PairOf(sum);
    gameLevels[game] = sum / static_cast<Real>(resultCount[game]) * factor;
  };
  int k = 0;
  for (; k + 4 <= gameCount; k += 4) {
    const int16_t* p0 = playerOf + firstPlayer[k];
    const int16_t* p1 = playerOf + firstPlayer[k + 1];
    const int16_t* p2 = playerOf + firstPlayer[k + 2];
    const int16_t* p3 = playerOf + firstPlayer[k + 3];
    // The first of the four has the fewest results.
    const int32_t n0 = firstPlayer[k + 1] - firstPlayer[k];
    Real s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
    for (int32_t i = 0; i < n0; ++i) {
      s0 = s0 + RealOf(before[p0[i]]);
      s1 = s1 + RealOf(before[p1[i]]);
      s2 = s2 + RealOf(before[p2[i]]);
      s3 = s3 + RealOf(before[p3[i]]);
    }
    finishGame(k, s0);
    // Each of the others goes on alone over the results it has beyond.
    for (int32_t i = n0; i < firstPlayer[k + 2] - firstPlayer[k + 1]; ++i) s1 = s1 + RealOf(before[p1[i]]);
    finishGame(k + 1, s1);
    for (int32_t i = n0; i < firstPlayer[k + 3] - firstPlayer[k + 2]; ++i) s2 = s2 + RealOf(before[p2[i]]);
    finishGame(k + 2, s2);
    for (int32_t i = n0; i < firstPlayer[k + 4] - firstPlayer[k + 3]; ++i) s3 = s3 + RealOf(before[p3[i]]);
    finishGame(k + 3, s3);
  }
  for (; k < gameCount; ++k) {
    Real s = 0.0L;
    for (int32_t i = firstPlayer[k]; i < firstPlayer[k + 1]; ++i) s = s + RealOf(before[playerOf[i]]);
    finishGame(k, s);
  }
  if (RealFaultRaised(gameLevels[order[gameCount - 1]])) {
    Leave();
    ++fastCycleCount.faulted;
    return Outcome::kFaulted;
  }
  if (!pairable) {
    Leave();
    ++fastCycleCount.unpaired;
    return Outcome::kUnpaired;
  }

  Pair* after = Strengths(to);
  const int count = playerCount;
  Real average = 0.0L;
  for (int p = 1; p <= count; ++p) {
    average = AbsoluteOf(p, sums, RealOf(before[p]), factor) /
              static_cast<Real>(gamesPlayed_[static_cast<std::size_t>(p)]);
    pairable &= Pairable(average);
    if (pairable) after[p] = PairOf(average);
  }
  if (RealFaultRaised(average)) {
    Leave();
    ++fastCycleCount.faulted;
    return Outcome::kFaulted;
  }
  factors_[to & 1] = factor;
  generation_ = to;
  ++fastCycleCount.kept;
  // The next cycle needs every strength as a pair, the convergence test its
  // measure: without them the records take over, and the test measures
  // again (and raises what this measure met).
  if (!pairable ||
      !MeasureSums([after](int p) { return RealOf(after[p]); },
                   [before](int p) { return RealOf(before[p]); }, gamesPlayed_.data(),
                   deviation_, weighted_)) {
    Leave();
    ++fastCycleCount.left;
  }
  return Outcome::kKept;
}

// The records as the cycle of `generation` left them: each player's
// strength before it, absolute and strength after it formed again as the
// cycle formed them, each game's level, and each result's subjective level
// formed again from its game's sum with the operations of the pass in
// their order, so all with the same bits. Nothing to do when the records
// hold that state already.
void FastCycles::WriteBack(int generation) {
  if (generation == recordsAt_) return;
  const Pair* before = Strengths(generation - 1);
  const Pair* sums = Sums(generation);
  const Real* gameLevels = GameLevels(generation);
  const Real factor = factors_[generation & 1];
  for (int p = 1; p <= playerCount; ++p) {
    PlayerRecord& record = *players[p];
    const Real strength = RealOf(before[p]);
    const Real absolute = AbsoluteOf(p, sums, strength, factor);
    record.previousStrength = strength;
    record.absolute = absolute;
    record.strength = absolute / static_cast<Real>(gamesPlayed_[static_cast<std::size_t>(p)]);
  }
  for (int game = 1; game <= gameCount; ++game) {
    GameRecord& record = *games[game];
    CopyReal(record.gameLevel, gameLevels[game]);
    const Real sum = RealOf(sums[game]);
    const auto otherCount = static_cast<Real>(record.resultCount - 1);
    for (int16_t i = 1; i <= record.resultCount; ++i) {
      ResultRecord& result = *record.results[i];
      result.subjectiveLevel = (sum - RealOf(before[result.playerId])) / otherCount * factor;
    }
  }
  recordsAt_ = generation;
}

}  // namespace

void SetIterationObserver(IterationObserver observer) { iterationObserver = observer; }

void SetFastCycles(bool allowed) { fastCyclesAllowed = allowed; }

FastCycleCount LastFastCycles() { return fastCycleCount; }

namespace {

// The loop of the iteration: convergence test, pass number and a cycle,
// until the strengths reach their fixed point. The first cycle is made the
// checked sweeps' way: its level step forms the relative game values, which
// no later cycle changes, and its checks meet every fault of counts and
// indices that the tables can hold. A later cycle takes the fast form while
// every value it reads can be a pair; a cycle that the fast form hands over
// is made the checked sweeps' way from the records that the last cycle
// left, after a fault flag with the checked pass, so that the fault is
// raised where it always has been.
void CycleToFixedPoint(FastCycles& fast) {
  bool fastMade = false;
  bool fastUsable = false;
  while (true) {
    bool converged;
    if (fast.active()) {
      deviation = fast.deviation();
      converged = ShowDeviation();
    } else {
      converged = FixedPointReached();
    }
    if (converged) return;
    passNumber = CheckedAdd16(passNumber, 1, kAtPassNumber);
#ifdef QUIRALEN_FUZZ_MAX_PASSES
    if (passNumber > QUIRALEN_FUZZ_MAX_PASSES) RaiseRuntimeError(215, kAtPassNumber);
#endif
    ShowAt(20, 15, "Durchgang Nr. ");
    TheConsole().Write(FormatInteger(passNumber, 0));
    if (fast.active()) {
      const FastCycles::Outcome outcome = fast.Cycle();
      if (outcome == FastCycles::Outcome::kKept) continue;
      ComputeGameLevelStep();
      if (outcome == FastCycles::Outcome::kFaulted) {
        ComputeStrengthPassChecked();
      } else {
        ComputeStrengthPass();
      }
    } else if (passNumber == 1) {
      ComputeLevelStep();
      ComputeStrengthPass();
    } else {
      ComputeGameLevelStep();
      ComputeStrengthPass();
    }
    if (!fastCyclesAllowed) continue;
    if (!fastMade) {
      fastMade = true;
      fastUsable = fast.Make();
    }
    if (fastUsable) fast.TakeUp();
  }
}

}  // namespace

void RunIteration() {
  if (iterationObserver != nullptr) iterationObserver(false);
  fastCycleCount = {};
  ComputeStrengthPass();
  ShowAt(1, 14, " Iteration unter Verwendung der Partie-Niveaus: ");
  passNumber = 0;
  // What the fast form makes lives as long as the iteration.
  FastCycles fast;
  try {
    CycleToFixedPoint(fast);
  } catch (...) {
    // Whatever ends the iteration early (215 at the pass number, a break
    // at the console) finds the records as the last cycle left them.
    if (fast.active()) fast.WriteBack();
    throw;
  }
  if (fast.active()) fast.WriteBack();
  // Without a single cycle no level step has given the games their relative
  // value; the report shows the value a level step would give.
  if (passNumber == 0) {
    for (int game = 1; game <= gameCount; ++game) ComputeRelativeGameValue(game);
  }
  if (iterationObserver != nullptr) iterationObserver(true);
}

bool FixedPointReached() {
  // Unchecked into a sum of its own first; a fault measures again with
  // every check, which raises.
  Real sum;
  if (SumSquaredChanges(sum)) {
    deviation = sum;
  } else {
    MeasureDeviationChecked();
  }
  return ShowDeviation();
}

// Sums in place, as the checked measure always has.
void MeasureDeviationChecked() { SumSquaredChangesChecked(deviation); }
