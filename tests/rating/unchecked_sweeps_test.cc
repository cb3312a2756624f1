// The strength pass, the level step and the deviation run unchecked and
// fall back on their checked forms after a fault. Both ways must end alike:
// the same error number and site, and every field of every record the same
// to the last bit, whether the fault comes first, in the middle of a sweep
// after other players and games were updated, or after another kind of
// fault that the unchecked sweep notices differently. The same holds for
// the whole iteration with its fast cycles against the checked sweeps
// alone, whatever the fast form meets and whatever the tables hold when
// the iteration starts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "data/name_table.h"
#include "rating/iteration.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

namespace {

// The tournament of the test that runs, which the helpers below work on,
// and where its iteration stands; each test starts a new one.
std::unique_ptr<Tournament> current;
Tournament& T() { return *current; }
IterationState iteration;
void StartTournament() {
  current = NewTournament();
  iteration = IterationState{};
}

constexpr Real kMax = std::numeric_limits<Real>::max();

bool SameBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

// Every field of every record, and the deviation.
struct Tables {
  std::vector<PlayerRecord> players;
  std::vector<GameRecord> games;
  std::vector<ResultRecord> results;  // of each game in turn, 1..100 where set
  Real deviation;
};

Tables Capture() {
  Tables t;
  for (int p = 1; p <= T().playerCount; ++p) t.players.push_back(*T().players[p]);
  for (int g = 1; g <= T().gameCount; ++g) {
    t.games.push_back(*T().games[g]);
    for (int i = 1; i <= kMaxResults && T().games[g]->results[i]; ++i) {
      t.results.push_back(*T().games[g]->results[i]);
    }
  }
  t.deviation = iteration.deviation;
  return t;
}

void Restore(const Tables& t) {
  std::size_t r = 0;
  for (int p = 1; p <= T().playerCount; ++p) *T().players[p] = t.players[p - 1];
  for (int g = 1; g <= T().gameCount; ++g) {
    *T().games[g] = t.games[g - 1];
    for (int i = 1; i <= kMaxResults && T().games[g]->results[i]; ++i) {
      *T().games[g]->results[i] = t.results[r++];
    }
  }
  iteration.deviation = t.deviation;
}

// The first field in which the two differ, or "".
std::string Difference(const Tables& a, const Tables& b) {
  for (std::size_t p = 0; p < a.players.size(); ++p) {
    const PlayerRecord &x = a.players[p], &y = b.players[p];
    const std::string at = "player " + std::to_string(p + 1) + ": ";
    if (x.gamesPlayed != y.gamesPlayed) return at + "gamesPlayed";
    if (!SameBits(x.absolute, y.absolute)) return at + "absolute";
    if (!SameBits(x.previousStrength, y.previousStrength)) return at + "previousStrength";
    if (!SameBits(x.strength, y.strength)) return at + "strength";
  }
  for (std::size_t g = 0; g < a.games.size(); ++g) {
    const GameRecord &x = a.games[g], &y = b.games[g];
    const std::string at = "game " + std::to_string(g + 1) + ": ";
    if (!SameBits(x.gameLevel, y.gameLevel)) return at + "gameLevel";
    if (!SameBits(x.relativeGameValue, y.relativeGameValue)) return at + "relativeGameValue";
  }
  for (std::size_t r = 0; r < a.results.size(); ++r) {
    if (!SameBits(a.results[r].subjectiveLevel, b.results[r].subjectiveLevel)) {
      return "result " + std::to_string(r + 1) + ": subjectiveLevel";
    }
  }
  if (!SameBits(a.deviation, b.deviation)) return "deviation";
  return "";
}

// The first infinity or NaN stored, or "".
std::string NonFinite(const Tables& t) {
  for (std::size_t p = 0; p < t.players.size(); ++p) {
    const PlayerRecord& x = t.players[p];
    for (Real v : {x.absolute, x.previousStrength, x.strength}) {
      if (!std::isfinite(v)) return "player " + std::to_string(p + 1);
    }
  }
  for (std::size_t g = 0; g < t.games.size(); ++g) {
    if (!std::isfinite(t.games[g].gameLevel) || !std::isfinite(t.games[g].relativeGameValue)) {
      return "game " + std::to_string(g + 1);
    }
  }
  for (std::size_t r = 0; r < t.results.size(); ++r) {
    if (!std::isfinite(t.results[r].subjectiveLevel)) return "result " + std::to_string(r + 1);
  }
  return std::isfinite(t.deviation) ? "" : "deviation";
}

struct Phase {
  const char* name;
  std::function<void()> unchecked, checked;
};
const Phase kPass{"strength pass", [] { ComputeStrengthPass(T()); },
                  [] { ComputeStrengthPassChecked(T()); }};
const Phase kStep{"level step", [] { ComputeLevelStep(T()); },
                  [] { ComputeLevelStepChecked(T()); }};
const Phase kDeviation{"deviation", [] { FixedPointReached(T(), iteration.deviation); },
                       [] { MeasureDeviationChecked(T(), iteration.deviation); }};

// Runs the phase both ways from the same tables: both raise `expected` (or
// nothing), and both leave the same tables, the checked ones in place.
void ExpectBothWaysAlike(const Phase& phase, std::optional<RuntimeError> expected) {
  SCOPED_TRACE(phase.name);
  const Tables before = Capture();
  const std::optional<RuntimeError> fastError = ErrorOf(phase.unchecked);
  const Tables fast = Capture();
  Restore(before);
  const std::optional<RuntimeError> checkedError = ErrorOf(phase.checked);
  const Tables checked = Capture();
  for (const std::optional<RuntimeError>& error : {fastError, checkedError}) {
    ASSERT_EQ(expected.has_value(), error.has_value());
    if (expected) {
      EXPECT_EQ(expected->number, error->number);
      EXPECT_EQ(expected->site.unit, error->site.unit);
      EXPECT_EQ(expected->site.point, error->site.point);
    }
  }
  EXPECT_EQ("", Difference(fast, checked));
  EXPECT_EQ("", NonFinite(fast));
}

std::string Name(int player) { return " P" + std::to_string(player); }

// Eight players P0..P7 (players 1..8 in this order) in six games of four,
// then a game of 100; one cycle made, so the levels are not all 1, unless
// only the relative results are wanted.
void BuildRunningTournament(bool makeACycle = true) {
  const int kGames[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 2, 4, 6},
                            {1, 3, 5, 7}, {0, 5, 2, 7}, {1, 4, 3, 6}};
  StartTournament();
  int points = 7;
  for (const auto& game : kGames) {
    std::vector<ResultLine> lines;
    for (int player : game) lines.push_back({points = points * 13 % 97 + 1, Name(player)});
    AddGame(T(), lines);
  }
  std::vector<ResultLine> hundred;
  for (int i = 0; i < kMaxResults; ++i) hundred.push_back({1 + i % 9, Name(i % 8)});
  AddGame(T(), hundred);
  ComputeReferenceValues(T());
  ComputeRelativeResults(T());
  if (!makeACycle) return;
  ComputeStrengthPass(T());
  ComputeLevelStep(T());
  ComputeStrengthPass(T());
}

ResultRecord& ResultOf(int game, int i) { return *T().games[game]->results[i]; }
PlayerRecord& P(int player) { return *T().players[player + 1]; }

RuntimeError Error(int number, Site site) { return RuntimeError{number, site}; }

struct FaultCase {
  const char* what;
  const Phase& phase;
  std::function<void()> spoil;
  RuntimeError expected;
};

class UncheckedSweepsTest : public testing::Test {
 protected:
  void SetUp() override {
    StartTournament();
    TheConsole().ClearScreen();
  }
  void TearDown() override { current.reset(); }
};

TEST_F(UncheckedSweepsTest, FaultsRaiseWhatTheCheckedSweepRaises) {
  auto overflowingTerm = [](int game, int i) {
    ResultOf(game, i).localValue = 0x1p+9000L;
    ResultOf(game, i).subjectiveLevel = 0x1p+9000L;
  };
  auto oneResult = [](int game) { T().games[game]->resultCount = 1; };
  auto badPlayer = [](int game, int16_t id) { ResultOf(game, 2).playerId = id; };
  // P4 and P5 (players 5 and 6) cancel in the weighted sum, which only the
  // tiny strengths of the others make up: a factor near 2^16372 that the
  // first game with P4 or P5, game 2, carries beyond the range.
  auto hugeFactor = [] {
    for (int p = 0; p < 8; ++p) P(p).strength = 0x1p-16370L;
    P(4).strength = 0x1p+12L * P(5).gamesPlayed;
    P(5).strength = -0x1p+12L * P(4).gamesPlayed;
  };
  namespace pass = strengths_site;
  namespace step = levels_site;
  const FaultCase kCases[] = {
      {"term in game 4", kPass, [&] { overflowingTerm(4, 2); }, Error(205, pass::kAtTerm)},
      {"sum of P0's terms in game 5", kPass,
       [] {
         for (int game : {1, 5}) {
           ResultOf(game, 1).localValue = 0x1.8p+16383L;
           ResultOf(game, 1).subjectiveLevel = 1;
         }
       },
       Error(205, pass::kAtAbsolute)},
      {"player without results", kPass, [] { T().RegisterPlayer(" Z"); },
       Error(207, pass::kAtStrength)},
      {"player number 0 in game 3", kPass, [&] { badPlayer(3, 0); }, Error(201, pass::kAtPlayer)},
      {"player number 5001 in game 3", kPass, [&] { badPlayer(3, 5001); },
       Error(201, pass::kAtPlayer)},
      {"101 results in game 7", kPass, [] { T().games[7]->resultCount = 101; },
       Error(201, pass::kAtResult)},
      {"term in game 2, then player number 0 in game 5", kPass,
       [&] { overflowingTerm(2, 3); badPlayer(5, 0); }, Error(205, pass::kAtTerm)},
      {"player number 0 in game 2, then a term in game 5", kPass,
       [&] { badPlayer(2, 0); overflowingTerm(5, 3); }, Error(201, pass::kAtPlayer)},

      {"one result in game 4", kStep, [&] { oneResult(4); }, Error(207, step::kAtOthersMean)},
      {"no result in game 4", kStep, [] { T().games[4]->resultCount = 0; },
       Error(207, step::kAtGameMean)},
      {"weighted sum 0", kStep, [] { for (int p = 0; p < 8; ++p) P(p).strength = 0; },
       Error(200, step::kAtFactor)},
      {"games sum", kStep, [] { P(5).gamesPlayed = 32767; }, Error(215, step::kAtGamesSum)},
      {"weighted term of player 2, then the games sum", kStep,
       [] { P(1).strength = kMax; P(5).gamesPlayed = 32767; }, Error(205, step::kAtWeightedTerm)},
      {"subjective level in game 2", kStep, hugeFactor, Error(205, step::kAtSubjectiveLevel)},
      {"reference value 0 in game 2", kStep, [] { T().games[2]->referenceValue = 0; },
       Error(200, step::kAtRelativeGameValue)},
      // The relative game values follow all game levels.
      {"reference value 0 in game 2, then one result in game 5", kStep,
       [&] { T().games[2]->referenceValue = 0; oneResult(5); }, Error(207, step::kAtOthersMean)},
      {"player number 0 in game 3", kStep, [&] { badPlayer(3, 0); }, Error(201, step::kAtPlayer)},
      {"101 results in game 7", kStep, [] { T().games[7]->resultCount = 101; },
       Error(201, step::kAtResult)},
      {"one result in game 3, then player number 0 in game 5", kStep,
       [&] { oneResult(3); badPlayer(5, 0); }, Error(207, step::kAtOthersMean)},
      {"player number 0 in game 3, then one result in game 5", kStep,
       [&] { badPlayer(3, 0); oneResult(5); }, Error(201, step::kAtPlayer)},

      {"square of player 5's change", kDeviation, [] { P(4).strength = 0x1p+8200L; },
       Error(205, pass::kAtSquare)},
      {"change of player 5", kDeviation,
       [] { P(4).strength = kMax; P(4).previousStrength = -kMax; }, Error(205, pass::kAtChange)},
      {"sum of the squares at player 6", kDeviation,
       [] { P(4).strength = P(5).strength = 0x1.8p+8191L; }, Error(205, pass::kAtDeviation)},
  };
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.what);
    BuildRunningTournament();
    c.spoil();
    ExpectBothWaysAlike(c.phase, c.expected);
  }
}

// gamesPlayed of A overflows at its 32768th result, unless a term has
// overflowed before.
TEST_F(UncheckedSweepsTest, GamesPlayedOverflowComesAfterAnEarlierFloatingFault) {
  for (bool termFirst : {false, true}) {
    SCOPED_TRACE(termFirst);
    StartTournament();
    for (int left = 32768; left > 0; left -= kMaxResults) {
      AddGame(T(), std::vector<ResultLine>(std::min(left, kMaxResults), {1, " A"}));
    }
    ComputeReferenceValues(T());
    ComputeRelativeResults(T());
    if (termFirst) {
      ResultOf(3, 7).localValue = kMax;
      ResultOf(3, 7).subjectiveLevel = 2;
    }
    ExpectBothWaysAlike(kPass, termFirst ? Error(205, strengths_site::kAtTerm)
                                         : Error(215, strengths_site::kAtGamesPlayed));
  }
}

// Random tournaments, negative points among them, through several cycles:
// without a fault both ways agree to the last bit.
TEST_F(UncheckedSweepsTest, WithoutAFaultBothWaysAgree) {
  std::mt19937 random(8);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    StartTournament();
    const int playerNumber = 2 + static_cast<int>(random() % 30);
    const int gameNumber = 1 + static_cast<int>(random() % 25);
    for (int k = 0; k < gameNumber; ++k) {
      std::vector<ResultLine> lines;
      const int n = 2 + static_cast<int>(random() % (k % 5 == 0 ? 99 : 9));
      for (int i = 0; i < n; ++i) {
        const int32_t points = static_cast<int32_t>(random() % 1000) - (round % 4 == 0 ? 200 : 0);
        lines.push_back({points, Name(static_cast<int>(random() % playerNumber))});
      }
      AddGame(T(), lines);
    }
    if (ErrorOf([&] { ComputeReferenceValues(T()); ComputeRelativeResults(T()); })) continue;
    ExpectBothWaysAlike(kPass, std::nullopt);
    for (int cycle = 0; cycle < 5; ++cycle) {
      ExpectBothWaysAlike(kDeviation, std::nullopt);
      if (ErrorOf([&] { NormalisationFactor(T()); })) break;  // a weighted sum of 0
      ExpectBothWaysAlike(kStep, std::nullopt);
      ExpectBothWaysAlike(kPass, std::nullopt);
    }
  }
}

// ---------------------------------------------------------------------------
// The iteration's fast cycles against the checked sweeps' way alone.

struct IterationOutcome {
  std::optional<RuntimeError> error;
  int16_t passes;
  Tables tables;
  FastCycleCount fast;
};

IterationOutcome Iterate(bool fast) {
  SetFastCycles(fast);
  IterationOutcome outcome;
  outcome.error = ErrorOf([&] { RunIteration(T(), iteration); });
  SetFastCycles(true);
  outcome.passes = iteration.passNumber;
  outcome.tables = Capture();
  outcome.fast = LastFastCycles();
  return outcome;
}

// Runs the iteration both ways from the same tables: the same error (or
// none), the same number of cycles and every table value the same to the
// last bit. Returns what the fast form did.
FastCycleCount ExpectIterationsAlike() {
  const Tables before = Capture();
  const IterationOutcome fast = Iterate(true);
  Restore(before);
  const IterationOutcome checked = Iterate(false);
  EXPECT_EQ(fast.error.has_value(), checked.error.has_value());
  if (fast.error && checked.error) {
    EXPECT_EQ(checked.error->number, fast.error->number);
    EXPECT_EQ(checked.error->site, fast.error->site);
  }
  EXPECT_EQ(checked.passes, fast.passes);
  EXPECT_EQ("", Difference(fast.tables, checked.tables));
  EXPECT_EQ(0, checked.fast.kept + checked.fast.faulted + checked.fast.unpaired);
  return fast.fast;
}

// Small tournaments ready for the iteration: two to six players in one to
// four games of 2, 3 or 5 results, and local values of -2 to 2, so that
// the weighted sum of the strengths can cancel exactly.
void BuildCancellingTournament(std::mt19937& random) {
  StartTournament();
  const int playerNumber = 2 + static_cast<int>(random() % 5);
  const int gameNumber = 1 + static_cast<int>(random() % 4);
  const int kSizes[] = {2, 3, 5};
  for (int k = 0; k < gameNumber; ++k) {
    std::vector<ResultLine> lines;
    const int n = kSizes[random() % 3];
    for (int i = 0; i < n; ++i) {
      lines.push_back({1 + static_cast<int32_t>(random() % 50),
                       Name(static_cast<int>(random() % playerNumber))});
    }
    AddGame(T(), lines);
  }
  ComputeReferenceValues(T());
  ComputeRelativeResults(T());
  for (int g = 1; g <= T().gameCount; ++g) {
    for (int i = 1; i <= T().games[g]->resultCount; ++i) {
      ResultOf(g, i).localValue = static_cast<int>(random() % 5) - 2;
    }
  }
}

// Whatever a fast cycle meets, the iteration ends as the checked sweeps'
// way alone ends it: converged, 215 after 32767 cycles, or 200 when the
// weighted sum of the strengths cancels after cycles that the fast form
// kept (within the pairs' range no other fault can arise in a cycle).
TEST_F(UncheckedSweepsTest, FastCyclesEndAsTheCheckedWayEnds) {
  std::mt19937 random(30);
  int faultAfterKept = 0;
  int converged = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    BuildCancellingTournament(random);
    const Tables before = Capture();
    const IterationOutcome fast = Iterate(true);
    Restore(before);
    const FastCycleCount count = ExpectIterationsAlike();
    if (fast.error && fast.error->number == 200 && count.kept > 0 && count.faulted > 0) {
      EXPECT_EQ(levels_site::kAtFactor, fast.error->site);
      ++faultAfterKept;
    }
    if (!fast.error && count.kept > 0) ++converged;
  }
  EXPECT_GT(faultAfterKept, 0);
  EXPECT_GT(converged, 0);
}

// Tournaments whose local values are what the points give (quotients such
// as 37 / 21.6), so that nearly every operation of a cycle rounds: a fast
// cycle that rounds once too often, or in another order than the checked
// sweeps, ends with other bits. Players of two clubs who mostly meet their
// own, so that the strengths take many cycles to settle; negative points
// in some rounds, games of 2 to 100 results, a player named twice in one
// game now and then.
TEST_F(UncheckedSweepsTest, FastCyclesEndAsTheCheckedWayEndsWhereEveryOperationRounds) {
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    StartTournament();
    const int playerNumber = 4 + static_cast<int>(random() % 40);
    const int gameNumber = 2 + static_cast<int>(random() % 30);
    for (int k = 0; k < gameNumber; ++k) {
      const int club = static_cast<int>(random() % 2);
      const int n = 2 + static_cast<int>(random() % (k % 7 == 0 ? 99 : 8));
      std::vector<ResultLine> lines;
      for (int i = 0; i < n; ++i) {
        int player = static_cast<int>(random() % playerNumber);
        if (random() % 8 != 0) player = (player & ~1) | club;
        const int32_t points =
            1 + static_cast<int32_t>(random() % 997) - (round % 5 == 0 ? 300 : 0);
        lines.push_back({points, Name(player)});
      }
      AddGame(T(), lines);
    }
    if (ErrorOf([&] { ComputeReferenceValues(T()); ComputeRelativeResults(T()); })) continue;
    const FastCycleCount count = ExpectIterationsAlike();
    if (round % 5 != 0) {
      EXPECT_GT(count.kept, 3);
    }
  }
}

// Weighted sums that nearly cancel give factors that carry strengths and
// sums beyond the pairs' range after cycles that the fast form kept: the
// records take over, the checked sweeps' way goes on (and the fast form
// takes the records up again once it can). Tournaments of the same series,
// found so.
TEST_F(UncheckedSweepsTest, StrengthsAndSumsBeyondThePairsTakeTheCheckedWay) {
  const struct {
    int round;
    const char* what;
    std::function<bool(const FastCycleCount&, int error)> taken;
  } kCases[] = {
      {196, "a strength, then 215",
       [](const FastCycleCount& c, int error) { return c.keptThenTakenOver > 0 && error == 215; }},
      {458, "a game's sum, then 215",
       [](const FastCycleCount& c, int error) { return c.unpaired > 0 && error == 215; }},
      {972, "strengths, then 205 in the checked way",
       [](const FastCycleCount& c, int error) { return c.keptThenTakenOver > 1 && error == 205; }},
  };
  std::mt19937 random(30);
  int round = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (; round <= c.round; ++round) BuildCancellingTournament(random);
    const Tables before = Capture();
    const IterationOutcome fast = Iterate(true);
    Restore(before);
    const FastCycleCount count = ExpectIterationsAlike();
    EXPECT_GT(count.kept, 0);
    EXPECT_TRUE(c.taken(count, fast.error ? fast.error->number : 0));
  }
}

// Local values that a pair cannot hold: the fast form is never taken.
TEST_F(UncheckedSweepsTest, LocalValuesThatAPairCannotHoldTakeTheCheckedWay) {
  for (const Real scale : {0x1p-1010L, 0x1p-62L, 0x1p+171L, 0x1p+1100L}) {
    SCOPED_TRACE(static_cast<double>(std::log2(scale)));
    std::mt19937 random(5);
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(round);
      BuildCancellingTournament(random);
      ResultOf(1, 1).localValue = 3 * scale;
      EXPECT_EQ(0, ExpectIterationsAlike().kept);
    }
  }
}

// The checked sweeps alone, in the order of the iteration.
void IterateChecked() {
  ComputeStrengthPassChecked(T());
  iteration.passNumber = 0;
  MeasureDeviationChecked(T(), iteration.deviation);
  while (iteration.deviation > convergenceThreshold) {
    iteration.passNumber = CheckedAdd16(iteration.passNumber, 1, iteration_site::kAtPassNumber);
    ComputeLevelStepChecked(T());
    ComputeStrengthPassChecked(T());
    MeasureDeviationChecked(T(), iteration.deviation);
  }
  if (iteration.passNumber == 0) {
    for (int game = 1; game <= T().gameCount; ++game) ComputeRelativeGameValue(T(), game);
  }
}

// The iteration lists each player's results, and makes its fast cycles,
// from the tables as they stand when it starts: results given to another
// player, games of equal result counts swapped in place and points changed
// after the local values are all counted as the checked sweeps count them.
TEST_F(UncheckedSweepsTest, TheIterationTakesTheTablesAsTheyStand) {
  const struct {
    const char* what;
    std::function<void()> change;
  } kChanges[] = {
      {"result 2 of game 3 given to player 8", [] { ResultOf(3, 2).playerId = 8; }},
      {"result 1 of game 1 given to player 2, who has result 2", [] { ResultOf(1, 1).playerId = 2; }},
      {"game 6 without its last result", [] { T().games[6]->resultCount = 3; }},
      {"games 2 and 5 swapped", [] { std::swap(T().games[2], T().games[5]); }},
      {"points of game 4 changed", [] {
         ResultOf(4, 1).points += 17;
         ResultOf(4, 3).points -= 5;
       }},
      {"a new player in game 2",
       [] {
         T().RegisterPlayer(" N");
         ResultOf(2, 4).playerId = T().names.FindName(" N");
       }},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    BuildRunningTournament(false);
    c.change();
    const Tables before = Capture();
    const std::optional<RuntimeError> error = ErrorOf([&] { RunIteration(T(), iteration); });
    const int16_t passes = iteration.passNumber;
    const Tables fast = Capture();
    EXPECT_GT(LastFastCycles().kept, 0) << passes;
    Restore(before);
    const std::optional<RuntimeError> checkedError = ErrorOf(IterateChecked);
    ASSERT_EQ(checkedError.has_value(), error.has_value());
    EXPECT_EQ(passes, iteration.passNumber);
    EXPECT_EQ("", Difference(fast, Capture()));
  }
}

}  // namespace
