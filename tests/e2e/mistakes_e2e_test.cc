// Typing mistakes in a results file, end to end with the base name piped
// in: per kind of mistake a file, its exit code, and the first line of
// standard error with the line that it names to be changed (its own line,
// or the one after "Zu ändern ist wahrscheinlich Zeile"). A file without
// mistakes stays silent.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

// A game before the game with the mistake, its players also in the later
// games.
const std::string kFirstGame =
    " Partie 1\r\n 3\r\n 30 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n";  // lines 1 to 5

// n result lines " 1 N1" to " n Nn".
std::string ResultLines(int n) {
  std::string lines;
  for (int i = 1; i <= n; ++i) lines += " " + std::to_string(i) + " N" + std::to_string(i) + "\r\n";
  return lines;
}

// The line that the first line of standard error names to be changed: the
// one after "Zu ändern ist wahrscheinlich Zeile", else its own; 0 when it
// names none.
int LineNamed(const std::string& first) {
  std::smatch match;
  if (std::regex_search(first, match, std::regex("Zu ändern ist wahrscheinlich Zeile ([0-9]+)"))) {
    return std::stoi(match[1]);
  }
  if (std::regex_search(first, match, std::regex("^T\\.DAT:([0-9]+)"))) return std::stoi(match[1]);
  return 0;
}

struct Mistake {
  const char* what;
  std::string file;
  int exitCode;
  std::string start;  // the first line's beginning ("T.DAT:5:2: Fehler 106: ")
  std::string holds;  // what the first line says
  int lineNamed;      // the line it names to be changed
  bool alone;         // nothing follows the first line
};

TEST(Mistakes, EachIsToldAtTheLineToChangeWithItsCause) {
  const Mistake kCases[] = {
      // The count missing: the first result's points are the count.
      {"a forgotten count, small points",
       kFirstGame + " Partie 2\r\n 3 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n 5 Carl\r\n", 0,
       "T.DAT:7: Warnung: ",
       "Die Anzahl fehlt: nach der Titelzeile (Zeile 6) steht gleich die Ergebniszeile von "
       "„Jürgen Müller“, deren Punkte 3 als Anzahl gelesen werden",
       7, true},
      {"a forgotten count, large points",
       " Partie 1\r\n 180 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n Partie 2\r\n 2\r\n 30 Anna\r\n 20 Bert\r\n",
       106, "T.DAT:5:2: Fehler 106: ", "Zu ändern ist wahrscheinlich Zeile 2: die Anzahl fehlt.", 2,
       false},
      {"a forgotten count, more than 100 points", " Partie 1\r\n 180 Jürgen Müller\r\n" + ResultLines(101),
       201, "T.DAT:103: Fehler 201: ", "Zu ändern ist wahrscheinlich Zeile 2: die Anzahl fehlt.", 2,
       false},
      {"a forgotten count, 1 point", " Partie 1\r\n 1 Jürgen Müller\r\n 20 Anna\r\n", 207,
       "T.DAT:1: Fehler 207: ", "nur ein Ergebnis (Anzahl 1 in Zeile 2); jede Partie braucht "
       "mindestens zwei. Zu ändern ist wahrscheinlich Zeile 2: die Anzahl fehlt.",
       2, false},
      {"text after the count", " Partie 1\r\n 3 Spieler\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 0,
       "T.DAT:2: Warnung: ", "Hinter der Anzahl 3 steht noch „Spieler“; das wird überlesen.", 2, true},
      // The count line without its blank: its digit is the filler.
      {"a count line without its blank",
       " Partie 1\r\n5\r\n 129 Anna\r\n 20 Bert\r\n 10 Carl\r\n 5 Dora\r\n 1 Emil\r\n"
       " Partie 2\r\n 2\r\n 1 Anna\r\n 2 Bert\r\n",
       106, "T.DAT:8:2: Fehler 106: ",
       "Zu ändern ist wahrscheinlich Zeile 2: ihr fehlt das Leerzeichen am Anfang.", 2, false},
      {"a count line without its blank, the next points beyond 16 bits",
       " Partie 1\r\n4\r\n 40000 Anna\r\n 20 Bert\r\n 10 Carl\r\n 5 Dora\r\n", 201,
       "T.DAT:3:2: Fehler 201: ",
       "liegt nicht zwischen -32768 und 32767. Zu ändern ist wahrscheinlich Zeile 2: ihr fehlt "
       "das Leerzeichen am Anfang.",
       2, false},
      {"a count line of two digits without its blank",
       " Partie 1\r\n13\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 0, "T.DAT:2: Warnung: ",
       "„1“ wird als Füllzeichen überlesen; gelesen: die Anzahl 3.", 2, true},
      {"a result line without its blank",
       " Partie 1\r\n 3\r\n180 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n", 0, "T.DAT:3: Warnung: ",
       "„1“ wird als Füllzeichen überlesen; gelesen: 80 Punkte für „Jürgen Müller“.", 3, true},
      {"a title line without its blank", kFirstGame + "Partie 2\r\n 2\r\n 30 Anna\r\n 20 Bert\r\n", 0,
       "T.DAT:6: Warnung: ", "„P“ wird als Füllzeichen überlesen; gelesen: der Titel „artie 2“.", 6,
       true},
      {"a note without \"*\" between games",
       kFirstGame + "Pause, danach weiter\r\n Partie 2\r\n 2\r\n 30 Anna\r\n 20 Bert\r\n", 106,
       "T.DAT:7:2: Fehler 106: ",
       "Zu ändern ist wahrscheinlich Zeile 6: sie wurde als Titel einer Partie gelesen.", 6, false},
      // The title deleted: the count is the title, the first points the
      // count.
      {"a title line deleted",
       kFirstGame + " 3\r\n 30 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n Partie 3\r\n 2\r\n 5 Anna\r\n 6 Bert\r\n",
       106, "T.DAT:10:2: Fehler 106: ", "Zu ändern ist wahrscheinlich Zeile 6: die Titelzeile fehlt.",
       6, false},
      {"a title line deleted in the last game",
       kFirstGame + " 3\r\n 2 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n", 0, "T.DAT:6: Warnung: ",
       "Der Partie fehlt die Titelzeile: diese Zeile mit ihrer Anzahl wurde als Titel gelesen", 6,
       true},
      {"an empty line after the last game", kFirstGame + "\r\n", 207, "T.DAT:6: Fehler 207: ",
       "Nach der letzten Partie steht noch eine leere Zeile; sie beginnt eine weitere Partie "
       "ohne Ergebnisse und ist zu löschen.",
       6, true},
      {"two empty lines after the last game", kFirstGame + "\r\n\r\n", 207, "T.DAT:6: Fehler 207: ",
       "Nach der letzten Partie stehen ab hier noch 2 leere Zeilen", 6, true},
      {"points with thousands separators", " Partie 1\r\n 3\r\n 1 250 000 Anna\r\n 20 B\r\n 10 C\r\n",
       0, "T.DAT:3: Warnung: ",
       "„250 000“ gehört zum Namen. Punkte werden ohne Tausendertrennzeichen geschrieben "
       "(1250000, nicht 1 250 000).",
       3, true},
  };
  for (const Mistake& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("T.DAT", c.file);
    const RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    if (c.exitCode == 0) {
      EXPECT_EQ("", outcome.stdoutBytes);
    } else {
      ExpectRuntimeError(c.exitCode, outcome);
    }
    const std::string& err = outcome.stderrBytes;
    const std::string first = err.substr(0, err.find('\n'));
    EXPECT_EQ(c.start, first.substr(0, c.start.size())) << err;
    EXPECT_NE(std::string::npos, first.find(c.holds)) << err;
    EXPECT_EQ(c.lineNamed, LineNamed(first)) << err;
    if (c.alone) {
      EXPECT_EQ(first.size() + 1, err.size()) << err;
    }
  }
}

// The hint at the cause, after the first line, names what was lost.
TEST(Mistakes, TheHintAtAForgottenCountNamesTheLostResult) {
  TempDir dir;
  dir.WriteFile("T.DAT", " Partie 1\r\n 180 Jürgen Müller\r\n 20 Anna\r\n 10 Bert\r\n"
                         " Partie 2\r\n 2\r\n 30 Anna\r\n 20 Bert\r\n");
  const RunOutcome outcome = RunPiped(dir.path(), "T\r");
  ASSERT_EQ(106, outcome.exitCode);
  EXPECT_NE(std::string::npos,
            outcome.stderrBytes.find(
                "\nT.DAT:2: Hinweis: Die Anzahl fehlt: nach der Titelzeile (Zeile 1) steht gleich "
                "die Ergebniszeile von „Jürgen Müller“, deren Punkte 180 als Anzahl gelesen "
                "werden, so dass ihr Ergebnis verloren geht; die Anzahl gehört in eine eigene "
                "Zeile vor diese.\n"))
      << outcome.stderrBytes;
}

// Files as they are meant: the examples, counts followed by blanks, tabs
// or a CR, a title that is a number, and a comment after the last game.
TEST(Mistakes, ACleanFileStaysSilent) {
  struct Clean {
    const char* what;
    std::string file;
  };
  const Clean kCases[] = {
      {"BEISPIEL.DAT", ReadExample("BEISPIEL.DAT")},
      {"SAISON.DAT", ReadExample("SAISON.DAT")},
      {"VEREIN.DAT", ReadExample("VEREIN.DAT")},
      {"blanks and a tab after the counts",
       " Partie 1\r\n 3  \r\n 30 A\r\n 20 B\r\n 10 C\r\n Partie 2\r\n 2\t \r\n 5 A\r\n 6 B\r\n"},
      {"line ends of LF alone", " Partie 1\n 3 \n 30 A\n 20 B\n 10 C\n"},
      {"titles that are numbers", " 2024\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n 3\r\n 2\r\n 5 A\r\n 6 B\r\n"},
      {"a comment after the last game", " Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n* Ende\r\n"},
  };
  for (const Clean& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("T.DAT", c.file);
    const RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    EXPECT_EQ("", outcome.stderrBytes);
  }
}

}  // namespace
