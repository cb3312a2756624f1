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
#include "data/name_table.h"
#include "data/ranking_points.h"
#include "data/tables.h"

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

// The full stops after each player's name, counted once per name while the
// report is written (-1: not yet counted); a game written on its own counts
// them as it goes.
int8_t dotsOfPlayer[kMaxPlayers + 1];
bool dotsKept = false;

// The full stops fill to 32 columns however wide the name's characters are.
int DotsAfter(int16_t playerId, std::string_view name) {
  if (!dotsKept || playerId < 1 || playerId > kMaxPlayers) return NameDots(HeldWidth(name));
  int8_t& dots = dotsOfPlayer[playerId];
  if (dots < 0) dots = static_cast<int8_t>(NameDots(HeldWidth(name)));
  return dots;
}

void WriteResultLine(const GameRecord& game, int16_t r) {
  const ResultRecord& result = ResultAt(game, r, kAtResultIndex);
  reportFile.WriteInteger(r, 3);
  reportFile.Write(".) ");
  std::string_view name = nameTable.GetName(result.playerId);
  reportFile.WriteHeld(name);
  reportFile.WriteRepeated('.', static_cast<std::size_t>(DotsAfter(result.playerId, name)));
  reportFile.WriteInteger(result.points, 7);
  reportFile.WriteReal(Multiply(result.localValue, 100, kAtLocalValue), 8, 1);
  reportFile.Write(" %");
  reportFile.WriteReal(result.subjectiveLevel, 11, 5);
  // What this result added to the player's absolute in the last strength
  // pass; formed anew here, never stored.
  Real rankingPoints = RankingPoints<CheckedRealArithmetic>(result, kAtRankingPoints);
  reportFile.WriteReal(rankingPoints, 12, 5);
  reportFile.WriteLineEnd();
}

}  // namespace

void WriteGameEvaluationReport() {
  ShowAt(1, 18, " Ausgabe der Liste der Partie-Bewertungen");
  reportFile.Create(JoinFileName(baseName, ".PAR"));
  reportFile.Write(" Bewertete Partien:");
  reportFile.WriteLineEnd();
  reportFile.Write(" ");
  reportFile.WriteRepeated('=', 18);
  reportFile.WriteLineEnd();
  reportFile.WriteLineEnd();
  std::memset(dotsOfPlayer, -1, sizeof dotsOfPlayer);
  dotsKept = true;
  struct Forget {
    ~Forget() { dotsKept = false; }
  } forget;
  for (int16_t game = 1; game <= gameCount; ++game) WriteGameEvaluation(game);
  reportFile.Close();
}

void WriteGameEvaluation(int16_t game) {
  const GameRecord& record = GameAt(game, kAtGameIndex);
  reportFile.WriteLineEnd();

  reportFile.Write(kIndent);
  reportFile.WriteHeld(record.title.view());
  reportFile.WriteLineEnd();

  reportFile.Write(kIndent);
  reportFile.Write("Partieniveau:        ");
  reportFile.WriteReal(Multiply(record.gameLevel, 100, kAtGameLevel), 10, 1);
  reportFile.Write(" %");
  reportFile.WriteLineEnd();

  reportFile.Write(kIndent);
  reportFile.Write("Referenzwert:        ");
  reportFile.WriteReal(record.referenceValue, 10, 1);
  reportFile.WriteLineEnd();

  reportFile.Write(kIndent);
  reportFile.Write("Relativer Spielwert: ");
  reportFile.WriteReal(Multiply(record.relativeGameValue, 100, kAtRelativeGameValue), 10, 1);
  reportFile.Write(" %");
  reportFile.WriteLineEnd();

  reportFile.WriteLineEnd();
  reportFile.WriteRepeated(' ', 39);
  reportFile.Write(kColumnHeader);
  reportFile.WriteLineEnd();

  for (int16_t r = 1; r <= record.resultCount; ++r) WriteResultLine(record, r);
  reportFile.WriteLineEnd();
}
