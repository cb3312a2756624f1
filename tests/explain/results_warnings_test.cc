// What the warnings after a complete run say of the lines of a file that
// the reader read in full: the file's text, and every warning it gets.
// The encoding's warnings (encoding_warnings_test.cc) and those of names
// alike (names_alike_by_key_test.cc, names_alike_test.cc) have tables of
// their own; a well-formed ASCII file gets none of them.
#include "explain/results_warnings.h"

#include <string>

#include <gtest/gtest.h>

#include "support/results_file_test.h"

namespace {

class ResultsWarningsTest : public ResultsFileTest {};

const std::string kGame = " P\r\n 2\r\n 2 A\r\n 1 B\r\n";
// A name of 56 characters after its blank, and the 50 the reader keeps.
const std::string kLong = " Ein Name, der viel zu lang ist, weil er noch weiter geht";
const std::string kCut = " Ein Name, der viel zu lang ist, weil er noch weit";

TEST_F(ResultsWarningsTest, EachFileGetsTheWarningsOfItsLines) {
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  const std::string kNoGame =
      "T.DAT: Warnung: Die Ergebnisdatei enthält keine Partie (sie ist leer oder hat nur "
      "Kommentarzeilen); die Auswertungen bleiben ohne Spieler.\n";
  const Case kCases[] = {
      {"a well-formed file", kGame + " Q\r\n 2\r\n 2 B\r\n 1 A\r\n", ""},
      {"tabs as fillers", " P\r\n\t2\r\n\t2 A\r\n\t1 B\r\n", ""},
      {"an empty file", "", kNoGame},
      {"only comment lines", "* Saison\r\n* noch leer\r\n", kNoGame},
      // The missing results are no results without a name.
      {"two results past the end", " P\r\n 3\r\n 2 A\r\n",
       "T.DAT:2: Warnung: Die Partie 1 „P“ (Zeile 1) hat laut dieser Zeile 3 Ergebnisse, die "
       "Datei enthält aber nur 1; die 2 fehlenden zählen als Spieler ohne Namen mit 0 Punkten.\n"},
      {"one result past the end", kGame + " Q\r\n 2\r\n 2 A\r\n",
       "T.DAT:6: Warnung: Die Partie 2 „Q“ (Zeile 5) hat laut dieser Zeile 2 Ergebnisse, die "
       "Datei enthält aber nur 1; das fehlende zählt als Spieler ohne Namen mit 0 Punkten.\n"},
      // Two results without a name in one game are not told as a name twice.
      {"results without a name", " P\r\n 3\r\n 2\r\n 1 A\r\n 0\r\n",
       "T.DAT:3: Warnung: Das Ergebnis hat keinen Namen; alle Ergebnisse ohne Namen zählen für "
       "denselben Spieler.\n"
       "T.DAT:5: Warnung: Das Ergebnis hat keinen Namen; alle Ergebnisse ohne Namen zählen für "
       "denselben Spieler.\n"},
      {"a name of blanks and a tab", " P\r\n 2\r\n 2 A\r\n 1  \t\r\n",
       "T.DAT:4: Warnung: Das Ergebnis hat keinen Namen, nur Leerzeichen oder Tabulatoren.\n"},
      {"a title of 61 characters",
       " Ein Titel, der viel zu lang ist, weil er noch weiter geht, ja\r\n 2\r\n 2 A\r\n 1 B\r\n",
       "T.DAT:1: Warnung: Der Titel ist länger als 50 Zeichen; es gilt nur „Ein Titel, der viel "
       "zu lang ist, weil er noch weit“, der Rest „er geht, ja“ wird überlesen.\n"},
      {"a title of exactly 50 characters",
       " 12345678901234567890123456789012345678901234567890\r\n 2\r\n 2 A\r\n 1 B\r\n", ""},
      // Told once, at the first line it is written so.
      {"a cut name written the same in two games",
       " P\r\n 2\r\n 2" + kLong + "\r\n 1 B\r\n Q\r\n 2\r\n 2" + kLong + "\r\n 1 B\r\n",
       "T.DAT:3: Warnung: Der Name ist länger als 50 Zeichen; es gilt nur „" + kCut +
           "“, der Rest „er geht“ wird überlesen.\n"},
      {"two names cut to one",
       " P\r\n 2\r\n 2" + kLong + "\r\n 1 B\r\n Q\r\n 2\r\n 2" + kLong + "n\r\n 1 B\r\n",
       "T.DAT:3: Warnung: Der Name ist länger als 50 Zeichen; es gilt nur „" + kCut +
           "“, der Rest „er geht“ wird überlesen.\n"
           "T.DAT:7: Warnung: Der Name „" + kLong + "n“ wird auf 50 Zeichen gekürzt und fällt "
           "so mit „" + kLong + "“ (Zeile 3) zusammen; beide gelten als derselbe Spieler.\n"},
      {"a name cut to one of exactly 50 characters",
       " P\r\n 2\r\n 2" + kCut + "\r\n 1 B\r\n Q\r\n 2\r\n 2" + kLong + "\r\n 1 B\r\n",
       "T.DAT:7: Warnung: Der Name „" + kLong + "“ wird auf 50 Zeichen gekürzt und fällt so "
           "mit „" + kCut + "“ (Zeile 3) zusammen; beide gelten als derselbe Spieler.\n"},
      // The same name in the next game is no mistake.
      {"a name twice in one game", " P\r\n 3\r\n 3 A\r\n 2 B\r\n 1 A\r\n" + kGame,
       "T.DAT:5: Warnung: Der Name „ A“ steht in der Partie 1 „P“ (Zeile 1) schon in Zeile 3; "
       "beide Ergebnisse zählen für denselben Spieler.\n"},
      {"names alike are told among the rest", " P\r\n 2\r\n 2 Anna\r\n 1 ANNA\r\n",
       "T.DAT:4: Warnung: Der Name „ ANNA“ unterscheidet sich von „ Anna“ (Zeile 3) nur in "
       "Groß-/Kleinschreibung, Leerzeichen oder Tabulatoren; beide gelten als verschiedene "
       "Spieler.\n"},
      // Told once per name; groups of three digits are thousands, others
      // get no example.
      {"names that begin with a number",
       " P\r\n 2\r\n 1 250 Anna\r\n 1 250 000 Bert\r\n Q\r\n 2\r\n 1 250 Anna\r\n 3 12 Carl\r\n",
       "T.DAT:3: Warnung: Der Name „ 250 Anna“ beginnt mit einer Zahl und einem Leerzeichen: "
       "die Punkte enden am ersten Leerzeichen, hier sind es also 1, und „250“ gehört zum "
       "Namen. Punkte werden ohne Tausendertrennzeichen geschrieben (1250, nicht 1 250).\n"
       "T.DAT:4: Warnung: Der Name „ 250 000 Bert“ beginnt mit einer Zahl und einem "
       "Leerzeichen: die Punkte enden am ersten Leerzeichen, hier sind es also 1, und „250 000“ "
       "gehört zum Namen. Punkte werden ohne Tausendertrennzeichen geschrieben (1250000, nicht "
       "1 250 000).\n"
       "T.DAT:8: Warnung: Der Name „ 12 Carl“ beginnt mit einer Zahl und einem Leerzeichen: "
       "die Punkte enden am ersten Leerzeichen, hier sind es also 3, und „12“ gehört zum "
       "Namen. Punkte werden ohne Tausendertrennzeichen geschrieben.\n"},
      {"a result line without its blank", " P\r\n 2\r\n 2 A\r\nx1 B\r\n",
       "T.DAT:4: Warnung: Die Zeile beginnt nicht mit einem Leerzeichen: ihr erstes Zeichen „x“ "
       "wird als Füllzeichen überlesen; gelesen: 1 Punkte für „B“.\n"},
      {"empty lines between games and in a game",
       kGame + "\r\n Q\r\n 2\r\n\r\n 2 A\r\n 1 B\r\n",
       "T.DAT:5: Warnung: Leerzeile zwischen Partien: sie wird als Füllzeichen der folgenden "
       "Titelzeile gelesen, die Zeile danach wird Teil des Titels.\n"
       "T.DAT:8: Warnung: Leerzeile innerhalb einer Partie.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(Read(c.text).has_value());
    EXPECT_EQ(c.said, Said([&](const ResultsFile& f) { WarnAboutReadResults(f); }));
  }
}

}  // namespace
