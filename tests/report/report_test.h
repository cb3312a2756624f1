// What the tests of the three report writers share: an empty tournament
// named T on a clean screen, an in-memory file system, the report file, and
// players put straight into the table.
#ifndef QUIRALEN_TESTS_REPORT_REPORT_TEST_H_
#define QUIRALEN_TESTS_REPORT_REPORT_TEST_H_

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/text_file.h"
#include "console/console.h"
#include "data/tables.h"
#include "data/tournament.h"
#include "report/game_evaluation_report.h"
#include "report/html_ranking_list.h"
#include "report/ranking_list_report.h"
#include "support/fake_file_system.h"
#include "support/tournament_builder.h"

/// A ranked player as the ranking lists read it.
struct RankedPlayer {
  std::string name;
  Real absolute;
  int16_t gamesPlayed;
  Real participationFactor;
  Real rating;
};

class ReportTest : public TournamentTest {
 protected:
  void SetUp() override { StartReportTournament(); }
  void TearDown() override { reportFile.Abandon(); }

  /// An empty tournament named T, a clean screen, no report open.
  void StartReportTournament() {
    Fresh();
    baseName = "T";
    reportFile.Abandon();
    TheConsole().ClearScreen();
  }

  /// Registers the player; its record is entry playerCount of players.
  PlayerRecord& AddPlayer(const RankedPlayer& p) {
    t().RegisterPlayer(p.name);
    PlayerRecord& player = *t().players[t().playerCount];
    player.nameId = t().playerCount;
    player.absolute = p.absolute;
    player.gamesPlayed = p.gamesPlayed;
    player.participationFactor = p.participationFactor;
    player.rating = p.rating;
    return player;
  }

  // The reports of the tournament, written as a run writes them.
  void WriteGameEvaluationReport() { ::WriteGameEvaluationReport(t(), baseName, reportFile); }
  void WriteRankingList() { ::WriteRankingList(t(), baseName, reportFile); }
  void WriteHtmlRankingList() { ::WriteHtmlRankingList(t(), baseName, reportFile); }
  // The reports in the order of the run, stopped where the first one fails.
  void WriteReportsInOrder() {
    WriteGameEvaluationReport();
    WriteRankingList();
    WriteHtmlRankingList();
  }
  void WriteGameEvaluation(int16_t game) { ::WriteGameEvaluation(t(), game, reportFile); }
  void WriteRankingLine(int16_t place) { ::WriteRankingLine(t(), place, reportFile); }
  void WriteHtmlRankingRow(int16_t place) {
    std::string escaped;
    ::WriteHtmlRankingRow(t(), place, reportFile, escaped);
  }

  FakeFileSystem fs;
  std::string baseName = "T";
  TextFile reportFile;
};

#endif  // QUIRALEN_TESTS_REPORT_REPORT_TEST_H_
