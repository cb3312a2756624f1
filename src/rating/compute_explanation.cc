#include "rating/compute_explanation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/count_line_hints.h"
#include "explain/explanation_text.h"
#include "explain/game_line_hints.h"
#include "explain/game_lines.h"
#include "rating/camps.h"
#include "rating/iteration.h"
#include "rating/reference_values.h"

namespace {

// Points times position weight, as the reference value forms it, without
// its 32-bit bound.
long long WeightedPointsOf(const GameRecord& game, int16_t i) {
  // The points are widened before the multiplication, so a product beyond 32 bits comes out exact
  // and ExplainOverflow can compare it with the bounds.
  return static_cast<long long>(game.results[i]->points) * PositionWeight(game.resultCount, i);
}

// A game without results gives 0 here, just like one whose products cancel out, such as 30 and
// -30.
long long WeightedPointsOf(const GameRecord& game) {
  long long sum = 0;
  for (int16_t i = 1; i <= game.resultCount; ++i) sum += WeightedPointsOf(game, i);
  return sum;
}

// The first game without results, with one result, or with the weighted
// points 0: in the order in which the computation meets them.
void ExplainDivision(const ResultsFile& f, const RuntimeError& error) {
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    if (f.tournament.games[k]->resultCount <= 0) {
      if (EndsInEmptyLines(f, k)) {
        f.out.Error(error.number, TitleAt(f, k), false, EmptyLinesAtEnd(f, k));
        return;
      }
      f.out.Error(error.number, TitleAt(f, k), false,
                  "Der Referenzwert der " + OfGame(f, k) + " ist 0/0: die Partie hat keine "
                  "Ergebnisse (Anzahl " + NumberText(f.tournament.games[k]->resultCount) + ")." +
                      ChangeLine(f, CauseOfGameLines(f, k)));
      HintAtGameLines(f, k);
      return;
    }
  }
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    if (WeightedPointsOf(*f.tournament.games[k]) == 0) {
      f.out.Error(error.number, TitleAt(f, k), false,
                  "Der Referenzwert der " + OfGame(f, k) + " ist 0: alle Punkte sind 0, oder "
                  "positive und negative Punkte heben sich auf.");
      HintAtGameLines(f, k);
      return;
    }
  }
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    if (f.tournament.games[k]->resultCount == 1) {
      f.out.Error(error.number, TitleAt(f, k), false,
                  "Die " + OfGame(f, k) + " hat nur ein Ergebnis (Anzahl 1 in Zeile " +
                      NumberText(static_cast<long long>(f.LineOf(LinesOfGame(f, k).countFiller))) +
                      "); jede Partie braucht mindestens zwei." +
                      ChangeLine(f, CauseOfGameLines(f, k)));
      f.out.Hint(TitleAt(f, k), "Eine zu kleine Anzahl macht die übrigen Ergebniszeilen "
                             "zur Titel- und Zahlzeile der nächsten Partie.");
      HintAtGameLines(f, k);
      return;
    }
  }
  const int suspect = FirstSuspectGame(f);
  f.out.Error(error.number, kNoPlace, false,
              (error.number == 200
                   ? "Division durch 0: die gewichtete Summe der Spielstärken einer Partie "
                     "ist 0 (negative Punkte können Stärken aufheben)."
                   : "Ungültige Gleitkommaoperation in der Berechnung.") +
                  (suspect > 0 ? ChangeLine(f, LineToChange(f, suspect)) : std::string()));
  HintAtSuspectGames(f);
}

// A few players of a camp, by name.
std::string CampNames(const ResultsFile& f, const std::vector<int16_t>& camp) {
  constexpr std::size_t kNamed = 3;
  std::string text;
  for (std::size_t i = 0; i < camp.size() && i < kNamed; ++i) {
    if (i > 0) text += ", ";
    text += f.Quoted(WithoutOuterBlanks(f.tournament.names.GetName(camp[i])));
  }
  if (camp.size() > kNamed) {
    text += " und " + NumberText(static_cast<long long>(camp.size() - kNamed)) + " weitere";
  }
  return text;
}

void ExplainTwoCamps(const ResultsFile& f, const TwoCamps& camps) {
  f.out.Error(215, kNoPlace, false,
              "Die Iteration hat nach 32767 Durchgängen keinen Fixpunkt erreicht: die Spieler "
              "bilden zwei Lager, deren Spieler nur in Partien zu zweit und nur gegen das "
              "andere Lager spielen, so tauschen die Stärken der Lager in jedem Durchgang.");
  // A game that would help: two players of one camp, the first camp's if
  // it has two.
  const std::vector<int16_t>& pair = camps.first.size() >= 2 ? camps.first : camps.second;
  std::string helps = "eine Partie mit einem dritten Spieler";
  if (pair.size() >= 2) {
    helps += ", oder eine Partie zweier Spieler desselben Lagers, etwa " +
             f.Quoted(WithoutOuterBlanks(f.tournament.names.GetName(pair[0]))) + " gegen " +
             f.Quoted(WithoutOuterBlanks(f.tournament.names.GetName(pair[1])));
  }
  f.out.Hint(TitleAt(f, camps.game), "Das eine Lager: " + CampNames(f, camps.first) +
                                      "; das andere: " + CampNames(f, camps.second) +
                                      ". Abhilfe: " + helps + ".");
}

void ExplainNonConvergence(const ResultsFile& f) {
  const TwoCamps camps = FindTwoCamps(f.tournament);
  if (camps.Found()) {
    ExplainTwoCamps(f, camps);
    return;
  }
  bool negative = false;
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    for (int i = 1; i <= f.tournament.games[k]->resultCount; ++i) negative |= f.tournament.games[k]->results[i]->points < 0;
  }
  f.out.Error(215, kNoPlace, false,
              std::string("Die Iteration hat nach 32767 Durchgängen keinen Fixpunkt erreicht") +
                  (negative ? ": Punkte unter 0 lassen die Stärken von Durchgang zu Durchgang "
                              "schwingen. Abhilfe: die Punkte so zählen, dass keine unter 0 liegen."
                            : "; die Spieler bilden keine zwei Lager, die sich nur in Partien zu "
                              "zweit treffen, und keine Punkte liegen unter 0, die Ursache ist "
                              "also eine andere."));
  std::size_t named = 0;
  std::size_t more = 0;
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    const GameRecord& game = *f.tournament.games[k];
    bool negative = false;
    for (int i = 1; i <= game.resultCount; ++i) negative |= game.results[i]->points < 0;
    const bool unequalPair =
        game.resultCount == 2 && game.results[1]->points != game.results[2]->points;
    if (!negative && !unequalPair) continue;
    if (named == kMaxGamesNamed) {
      ++more;
      continue;
    }
    ++named;
    f.out.Hint(TitleAt(f, k), "Wahrscheinlich beteiligt: " + OfGame(f, k) +
                               (negative ? " mit negativen Punkten."
                                         : ", zwei Spieler mit ungleichen Punkten."));
  }
  if (more > 0) {
    f.out.Hint(kNoPlace, "und " + NumberText(static_cast<long long>(more)) +
                             " weitere solche Partien.");
  }
}

void ExplainOverflow(const ResultsFile& f, const RuntimeError& error) {
  if (error.site == iteration_site::kAtPassNumber) {
    ExplainNonConvergence(f);
    return;
  }
  if (error.site.unit == unit::kReferenceValues) {
    for (int k = 1; k <= f.tournament.gameCount; ++k) {
      const GameRecord& game = *f.tournament.games[k];
      for (int16_t i = 1; i <= game.resultCount; ++i) {
        const long long product = WeightedPointsOf(game, i);
        if (product >= INT32_MIN && product <= INT32_MAX) continue;
        f.out.Error(215, ResultLineAt(f, k, i), false,
                    "Die Punkte " + NumberText(game.results[i]->points) + " mal das Gewicht " +
                        NumberText(PositionWeight(game.resultCount, i)) + " ihrer Stelle in der " +
                        OfGame(f, k) + " überschreiten 32 Bit.");
        return;
      }
    }
  }
  // Results per player, and in all.
  std::vector<long long> perPlayer(static_cast<std::size_t>(f.tournament.playerCount) + 1, 0);
  long long total = 0;
  for (int k = 1; k <= f.tournament.gameCount; ++k) {
    for (int i = 1; i <= f.tournament.games[k]->resultCount; ++i) {
      ++perPlayer[static_cast<std::size_t>(f.tournament.games[k]->results[i]->playerId)];
      ++total;
    }
  }
  for (int n = 1; n <= f.tournament.playerCount; ++n) {
    if (perPlayer[static_cast<std::size_t>(n)] <= INT16_MAX) continue;
    f.out.Error(215, NameFirstAt(f, n), false,
                "Der Spieler " + f.Quoted(f.tournament.names.GetName(n)) + " hat " +
                    NumberText(perPlayer[static_cast<std::size_t>(n)]) +
                    " Ergebnisse, mehr als 32767.");
    return;
  }
  if (total > INT16_MAX) {
    f.out.Error(215, kNoPlace, false,
                "Alle Partien zusammen haben " + NumberText(total) +
                    " Ergebnisse, mehr als 32767.");
    return;
  }
  f.out.Error(215, kNoPlace, false, "Ein ganzzahliger Wert ist übergelaufen.");
}

}  // namespace

void ExplainComputingError(const ResultsFile& f, const RuntimeError& error) {
  switch (error.number) {
    case 200:
    case 207: ExplainDivision(f, error); return;
    case 215: ExplainOverflow(f, error); return;
    case 205:
      f.out.Error(205, kNoPlace, false, "Ein Gleitkommawert der Berechnung ist übergelaufen.");
      return;
    case 203: f.out.Error(203, kNoPlace, false, "Kein Speicher mehr frei."); return;
    default:
      f.out.Error(error.number, kNoPlace, false, "Die Berechnung wurde abgebrochen.");
      return;
  }
}
