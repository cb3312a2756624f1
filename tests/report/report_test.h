// What the tests of the three report writers share: an empty tournament
// named T on a clean screen, an in-memory file system, and players put
// straight into the table.
#ifndef QUIRALEN_TESTS_REPORT_REPORT_TEST_H_
#define QUIRALEN_TESTS_REPORT_REPORT_TEST_H_

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/text_file.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "support/fake_file_system.h"
#include "support/fresh_tables.h"
#include "support/tournament_builder.h"

/// A ranked player as the ranking lists read it.
struct RankedPlayer {
  std::string name;
  Real absolute;
  int16_t gamesPlayed;
  Real participationFactor;
  Real rating;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { StartReportTournament(); }
  void TearDown() override { reportFile.Abandon(); }

  /// An empty tournament named T, a clean screen, no report open.
  void StartReportTournament() {
    StartTournament();
    reportFile.Abandon();
    baseName = "T";
    TheConsole().ClearScreen();
  }

  /// Registers the player; its record is entry playerCount of players.
  PlayerRecord& AddPlayer(const RankedPlayer& p) {
    RegisterPlayer(p.name);
    PlayerRecord& player = *players[playerCount];
    player.nameId = playerCount;
    player.absolute = p.absolute;
    player.gamesPlayed = p.gamesPlayed;
    player.participationFactor = p.participationFactor;
    player.rating = p.rating;
    return player;
  }

  FakeFileSystem fs;
};

#endif  // QUIRALEN_TESTS_REPORT_REPORT_TEST_H_
