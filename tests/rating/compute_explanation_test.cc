// What a fault of the computation is put down to, on files read by the
// reader: the game that causes a division, in the order the computation
// meets the causes, the games behind an iteration that does not settle,
// and the faults that no small file raises.
#include "rating/compute_explanation.h"

#include <string>

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "rating/reference_values.h"
#include "support/results_file_test.h"

namespace {

class ComputeExplanationTest : public ResultsFileTest {
 protected:
  // What the explanation of the error says after the text was read in full.
  std::string Explained(const std::string& text, RuntimeError error) {
    if (Read(text)) ADD_FAILURE() << "the read raised an error";
    return Said([&](const ResultsFile& f) { ExplainComputingError(f, error); });
  }
};

constexpr RuntimeError kDivision{207, reference_values_site::kAtReferenceValue};

// Game 1 has one result, game 2 only points 0, game 3 no result: each
// cause is named only when none that the computation meets first is there.
const std::string kOneResult = " Partie 1\r\n 1\r\n 30 A\r\n";
const std::string kPointsZero = " Partie 2\r\n 2\r\n 0 A\r\n 0 B\r\n";
const std::string kNoResult = " Partie 3\r\n 0\r\n";

TEST_F(ComputeExplanationTest, ADivisionIsPutDownToTheGameTheComputationMeetsFirst) {
  EXPECT_EQ("T.DAT:8: Fehler 207: Der Referenzwert der Partie 3 „Partie 3“ (Zeile 8) ist 0/0: "
            "die Partie hat keine Ergebnisse (Anzahl 0).\n",
            Explained(kOneResult + kPointsZero + kNoResult, kDivision));
  EXPECT_EQ("T.DAT:4: Fehler 207: Der Referenzwert der Partie 2 „Partie 2“ (Zeile 4) ist 0: "
            "alle Punkte sind 0, oder positive und negative Punkte heben sich auf.\n",
            Explained(kOneResult + kPointsZero, kDivision));
  EXPECT_EQ("T.DAT:1: Fehler 207: Die Partie 1 „Partie 1“ (Zeile 1) hat nur ein Ergebnis (Anzahl 1 "
            "in Zeile 2); jede Partie braucht mindestens zwei.\n"
            "T.DAT:1: Hinweis: Eine zu kleine Anzahl macht die übrigen Ergebniszeilen zur "
            "Titel- und Zahlzeile der nächsten Partie.\n",
            Explained(kOneResult, kDivision));
}

TEST_F(ComputeExplanationTest, ADivisionWithoutAGameToBlameSaysWhatWasDivided) {
  const std::string kTwoGames = " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n";
  EXPECT_EQ("T.DAT: Fehler 200: Division durch 0: die gewichtete Summe der Spielstärken einer "
            "Partie ist 0 (negative Punkte können Stärken aufheben).\n",
            Explained(kTwoGames, {200, Site{unit::kLevels, 0x0001}}));
  EXPECT_EQ("T.DAT: Fehler 207: Ungültige Gleitkommaoperation in der Berechnung.\n",
            Explained(kTwoGames, {207, Site{unit::kLevels, 0x0001}}));
}

TEST_F(ComputeExplanationTest, AnIterationThatDoesNotSettleNamesFiveGamesAndCountsTheRest) {
  // Seven games with negative points, one of two unequal players, one of
  // neither.
  std::string text;
  for (int k = 1; k <= 7; ++k) text += " P" + std::to_string(k) + "\r\n 2\r\n 3 A\r\n -1 B\r\n";
  text += " P8\r\n 2\r\n 3 A\r\n 1 B\r\n P9\r\n 3\r\n 3 A\r\n 1 B\r\n 1 C\r\n";
  std::string said = "T.DAT: Fehler 215: Die Iteration hat nach 32767 Durchgängen keinen "
                     "Fixpunkt erreicht: Punkte unter 0 lassen die Stärken von Durchgang zu "
                     "Durchgang schwingen. Abhilfe: die Punkte so zählen, dass keine unter 0 "
                     "liegen.\n";
  for (int k = 1; k <= 5; ++k) {
    const std::string line = std::to_string(4 * k - 3);
    said += "T.DAT:" + line + ": Hinweis: Wahrscheinlich beteiligt: Partie " +
            std::to_string(k) + " „P" + std::to_string(k) + "“ (Zeile " + line +
            ") mit negativen Punkten.\n";
  }
  said += "T.DAT: Hinweis: und 3 weitere solche Partien.\n";
  EXPECT_EQ(said, Explained(text, {215, Site{unit::kRunSequence, 0x0001}}));
}

TEST_F(ComputeExplanationTest, AnIterationThatDoesNotSettleSaysWhetherTwoCampsAreTheCause) {
  constexpr RuntimeError kNoFixedPoint{215, Site{unit::kRunSequence, 0x0001}};
  // Two rounds of rotating pairs on two boards: Anna and Dora only ever
  // meet Bernd and Carla.
  const std::string kPairs =
      " Runde 1\r\n 2\r\n 3 Anna\r\n 1 Bernd\r\n Runde 1\r\n 2\r\n 2 Carla\r\n 1 Dora\r\n"
      " Runde 2\r\n 2\r\n 3 Anna\r\n 2 Carla\r\n Runde 2\r\n 2\r\n 1 Bernd\r\n 3 Dora\r\n";
  EXPECT_EQ("T.DAT: Fehler 215: Die Iteration hat nach 32767 Durchgängen keinen Fixpunkt "
            "erreicht: die Spieler bilden zwei Lager, deren Spieler nur in Partien zu zweit und "
            "nur gegen das andere Lager spielen, so tauschen die Stärken der Lager in jedem "
            "Durchgang.\n"
            "T.DAT:1: Hinweis: Das eine Lager: „Anna“, „Dora“; das andere: „Bernd“, „Carla“. "
            "Abhilfe: eine Partie mit einem dritten Spieler, oder eine Partie zweier Spieler "
            "desselben Lagers, etwa „Anna“ gegen „Dora“.\n",
            Explained(kPairs, kNoFixedPoint));
  // A game of three: neither cause, and the games of two still named.
  EXPECT_EQ("T.DAT: Fehler 215: Die Iteration hat nach 32767 Durchgängen keinen Fixpunkt "
            "erreicht; die Spieler bilden keine zwei Lager, die sich nur in Partien zu zweit "
            "treffen, und keine Punkte liegen unter 0, die Ursache ist also eine andere.\n"
            "T.DAT:1: Hinweis: Wahrscheinlich beteiligt: Partie 1 „Runde 1“ (Zeile 1), zwei "
            "Spieler mit ungleichen Punkten.\n",
            Explained(" Runde 1\r\n 2\r\n 3 Anna\r\n 1 Bernd\r\n"
                      " Runde 2\r\n 3\r\n 3 Anna\r\n 2 Bernd\r\n 1 Carla\r\n",
                      kNoFixedPoint));
}

TEST_F(ComputeExplanationTest, FaultsNoGameExplainsAreToldInASentence) {
  struct Case {
    RuntimeError error;
    const char* said;
  };
  const Case kCases[] = {
      {{215, Site{unit::kLevels, 0x0001}},
       "T.DAT: Fehler 215: Ein ganzzahliger Wert ist übergelaufen.\n"},
      {{205, Site{unit::kStrengths, 0x0001}},
       "T.DAT: Fehler 205: Ein Gleitkommawert der Berechnung ist übergelaufen.\n"},
      {{203, Site{unit::kTables, 0x0001}}, "T.DAT: Fehler 203: Kein Speicher mehr frei.\n"},
      {{216, Site{unit::kLevels, 0x0001}},
       "T.DAT: Fehler 216: Die Berechnung wurde abgebrochen.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error.number);
    EXPECT_EQ(c.said, Explained(" Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n", c.error));
  }
}

}  // namespace
