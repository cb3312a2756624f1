// The flat-array floor of the benchmarks must compute what the program
// computes, or it is no floor: on the generated tournaments of every size
// the program's own run and the floor's iteration end with the same number
// of cycles and every reference value, local value, strength, game level,
// subjective level and relative game value the same to the last bit.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"
#include "data/tables.h"
#include "flat_floor.h"
#include "rating/iteration.h"
#include "results_generator.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"

namespace {

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

const FlatTournament* floorRun = nullptr;
std::string difference;

// At the end of the program's iteration, before the reports and the sort.
void CompareWithFloor(bool ended, const Tournament& t, const IterationState& state) {
  if (!ended) return;
  const FlatTournament& f = *floorRun;
  auto differs = [](const std::string& what) {
    if (difference.empty()) difference = what;
  };
  if (state.passNumber != f.cycles) differs("cycles " + std::to_string(state.passNumber));
  if (static_cast<std::size_t>(t.playerCount) != f.strength.size()) differs("player count");
  if (static_cast<std::size_t>(t.gameCount) != f.gameSize.size()) differs("game count");
  if (!difference.empty()) return;
  for (int p = 1; p <= t.playerCount; ++p) {
    const PlayerRecord& record = *t.players[p];
    const auto k = static_cast<std::size_t>(p - 1);
    if (record.gamesPlayed != f.gamesPlayed[k] || !SameBits(record.absolute, f.absolute[k]) ||
        !SameBits(record.strength, f.strength[k]) ||
        !SameBits(record.previousStrength, f.previousStrength[k])) {
      differs("player " + std::to_string(p));
    }
  }
  std::size_t r = 0;
  for (int g = 1; g <= t.gameCount; ++g) {
    const GameRecord& game = *t.games[g];
    const auto k = static_cast<std::size_t>(g - 1);
    if (game.resultCount != f.gameSize[k] || !SameBits(game.referenceValue, f.referenceValue[k]) ||
        !SameBits(game.gameLevel, f.gameLevel[k]) ||
        !SameBits(game.relativeGameValue, f.relativeGameValue[k])) {
      differs("game " + std::to_string(g));
    }
    for (int i = 1; i <= game.resultCount; ++i, ++r) {
      const ResultRecord& result = *game.results[i];
      if (result.playerId - 1 != f.player[r] || !SameBits(result.localValue, f.localValue[r]) ||
          !SameBits(result.subjectiveLevel, f.subjectiveLevel[r])) {
        differs("result " + std::to_string(i) + " of game " + std::to_string(g));
      }
    }
  }
}

TEST(FlatFloor, ComputesWhatTheProgramComputesToTheLastBit) {
  for (const char* preset : {"small", "medium", "maximal"}) {
    SCOPED_TRACE(preset);
    const std::string text = GenerateResults(*PresetShape(preset), 1);
    FlatTournament flat = FlatTournament::Parse(text);
    flat.Prepare();
    flat.Iterate();
    ASSERT_GT(flat.cycles, 10);

    FakeFileSystem files;
    files.Put("T.DAT", text);
    FakeTerminal keys = FakeTerminal::Typing("T\r");
    Console console(keys);
    SetConsole(&console);
    floorRun = &flat;
    difference.clear();
    SetIterationObserver(CompareWithFloor);
    std::string message;
    Evaluation run;
    const int exitCode = RunProgram(run, &message);
    SetIterationObserver(nullptr);
    SetConsole(nullptr);
    EXPECT_EQ(0, exitCode) << message;
    EXPECT_EQ("", difference);
  }
}

}  // namespace
