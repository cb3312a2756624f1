#include "report/game_evaluation_report.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/field_format.h"
#include "base/real.h"
#include "base/real_arithmetic.h"
#include "base/held_text.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/ranking_points.h"
#include "data/tables.h"
#include "data/tournament.h"

namespace {

constexpr Site kAtGameIndex{unit::kGameEvaluation, 0x0001};
constexpr Site kAtResultIndex{unit::kGameEvaluation, 0x0002};
constexpr Site kAtGameLevel{unit::kGameEvaluation, 0x0003};
constexpr Site kAtRelativeGameValue{unit::kGameEvaluation, 0x0004};
constexpr Site kAtLocalValue{unit::kGameEvaluation, 0x0005};
constexpr Site kAtRankingPoints{unit::kGameEvaluation, 0x0006};

constexpr std::string_view kIndent = "       ";  // 7 blanks before each label
constexpr std::string_view kColumnHeader =
    "Punkte  lok.Wert  subj.Niveau  RL-Punkte";
static_assert(kColumnHeader.size() == 40);

// One report being written: the tournament, the file, and the full stops
// after each player's name, counted once per name (-1: not yet counted);
// a game written on its own counts them as it goes.
class GameEvaluationWriter {
 public:
  GameEvaluationWriter(const Tournament& tournament, TextFile& report)
      : tournament_(tournament), report_(report) {}

  void KeepDots() {
    std::memset(dotsOfPlayer_, -1, sizeof dotsOfPlayer_);
    dotsKept_ = true;
  }

  void WriteGame(int16_t game) {
    const GameRecord& record = tournament_.GameAt(game, kAtGameIndex);
    report_.WriteLineEnd();

    report_.Write(kIndent);
    report_.WriteHeld(record.title.view(), tournament_.Encoding());
    report_.WriteLineEnd();

    report_.Write(kIndent);
    report_.Write("Partieniveau:        ");
    report_.WriteReal(Multiply(record.gameLevel, 100, kAtGameLevel), 10, 1);
    report_.Write(" %");
    report_.WriteLineEnd();

    report_.Write(kIndent);
    report_.Write("Referenzwert:        ");
    report_.WriteReal(record.referenceValue, 10, 1);
    report_.WriteLineEnd();

    report_.Write(kIndent);
    report_.Write("Relativer Spielwert: ");
    report_.WriteReal(Multiply(record.relativeGameValue, 100, kAtRelativeGameValue), 10, 1);
    report_.Write(" %");
    report_.WriteLineEnd();

    report_.WriteLineEnd();
    report_.WriteRepeated(' ', 39);
    report_.Write(kColumnHeader);
    report_.WriteLineEnd();

    for (int16_t r = 1; r <= record.resultCount; ++r) WriteResultLine(record, r);
    report_.WriteLineEnd();
  }

 private:
  // The full stops fill to 32 columns however wide the name's characters
  // are.
  int DotsAfter(int16_t playerId, std::string_view name) {
    const TextEncoding encoding = tournament_.Encoding();
    if (!dotsKept_ || playerId < 1 || playerId > kMaxPlayers) {
      return NameDots(HeldWidth(name, encoding));
    }
    int8_t& dots = dotsOfPlayer_[playerId];
    if (dots < 0) dots = static_cast<int8_t>(NameDots(HeldWidth(name, encoding)));
    return dots;
  }

  void WriteResultLine(const GameRecord& game, int16_t r) {
    const ResultRecord& result = ResultAt(game, r, kAtResultIndex);
    report_.WriteInteger(r, 3);
    report_.Write(".) ");
    std::string_view name = tournament_.names.GetName(result.playerId);
    report_.WriteHeld(name, tournament_.Encoding());
    report_.WriteRepeated('.', static_cast<std::size_t>(DotsAfter(result.playerId, name)));
    report_.WriteInteger(result.points, 7);
    report_.WriteReal(Multiply(result.localValue, 100, kAtLocalValue), 8, 1);
    report_.Write(" %");
    report_.WriteReal(result.subjectiveLevel, 11, 5);
    // What this result added to the player's absolute in the last strength
    // pass; formed anew here, never stored.
    Real rankingPoints = RankingPoints<CheckedRealArithmetic>(result, kAtRankingPoints);
    report_.WriteReal(rankingPoints, 12, 5);
    report_.WriteLineEnd();
  }

  const Tournament& tournament_;
  TextFile& report_;
  int8_t dotsOfPlayer_[kMaxPlayers + 1];
  bool dotsKept_ = false;
};

}  // namespace

void WriteGameEvaluationReport(const Tournament& tournament, std::string_view baseName,
                               TextFile& report) {
  ShowAt(1, 18, " Ausgabe der Liste der Partie-Bewertungen");
  report.Create(JoinFileName(baseName, ".PAR"));
  report.Write(" Bewertete Partien:");
  report.WriteLineEnd();
  report.Write(" ");
  report.WriteRepeated('=', 18);
  report.WriteLineEnd();
  report.WriteLineEnd();
  GameEvaluationWriter writer(tournament, report);
  writer.KeepDots();
  for (int16_t game = 1; game <= tournament.gameCount; ++game) writer.WriteGame(game);
  report.Close();
}

void WriteGameEvaluation(const Tournament& tournament, int16_t game, TextFile& report) {
  GameEvaluationWriter(tournament, report).WriteGame(game);
}
