// Mistakes of files made with a spreadsheet, Notepad and Explorer, end to
// end: a spreadsheet's export, a league of games of two that never settles,
// a results file under a name that the program does not open. Each case
// checks the exit code, the first line of standard error and the line it
// names; files written cleanly stay silent.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/temp_dir.h"
#include "support/test_files.h"
#include "support/utf16_twin.h"

namespace {

// The first line of standard error, without its LF.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The line of standard error that begins with `start`; "" when none does.
std::string LineStarting(const std::string& text, const std::string& start) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, start.size(), start) == 0) return text.substr(at, end - at);
    at = end + 1;
  }
  return {};
}

struct Case {
  const char* what;
  std::string file;       // written as T.DAT, "T" typed
  int exitCode;
  std::string firstLine;  // its beginning: file, line and kind
  std::string holds;      // what the first line says
  std::string hintStart;  // the beginning of a hint line that must be there ("" none)
  std::string hintHolds;
};

void ExpectCase(const Case& c) {
  SCOPED_TRACE(c.what);
  TempDir dir;
  dir.WriteFile("T.DAT", c.file);
  const RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(c.exitCode, outcome.exitCode);
  const std::string first = FirstLine(outcome.stderrBytes);
  EXPECT_EQ(c.firstLine, first.substr(0, c.firstLine.size())) << outcome.stderrBytes;
  EXPECT_NE(std::string::npos, first.find(c.holds)) << outcome.stderrBytes;
  if (!c.hintStart.empty()) {
    EXPECT_NE(std::string::npos, LineStarting(outcome.stderrBytes, c.hintStart).find(c.hintHolds))
        << outcome.stderrBytes;
  }
}

TEST(ExportsEndToEnd, ASpreadsheetsExportIsNamedAtItsFirstLineWithHowTheLinesMustLook) {
  const Case kCases[] = {
      {"Unicode text: UTF-16, tabs, an empty first column; runs, every name with a tab",
       Utf16Twin("\tPartie 1\r\n\t3\r\n\t30\tAnna Berg\r\n\t20\tJürgen Kurz\r\n\t10\tCarla Dorn\r\n",
                 false),
       0, "T.DAT:3: Warnung: ",
       "Der Name „\\x09Anna Berg“ beginnt mit einem Tabulator (so in 3 Ergebniszeilen): so "
       "speichert eine Tabellenkalkulation tabulatorgetrennten Text (etwa als Unicode-Text), und "
       "der Tabulator gehört zum Namen. Abhilfe: jeden Tabulator durch ein Leerzeichen ersetzen; "
       "die Zeile muss so aussehen: „ 30 Anna Berg“.",
       "", ""},
      {"tab-separated text without an empty first column: 207 in the computation",
       "Partie 1\r\n3\r\n30\tAnna Berg\r\n20\tBernd Kurz\r\n10\tCarla Dorn\r\n", 207,
       "T.DAT:1: Fehler 207: ",
       "Die Datei sieht nach dem Export einer Tabellenkalkulation aus: tabulatorgetrennter Text. "
       "Die Zeilen müssen ohne Trennzeichen so aussehen: „ Partie 1“, „ 3“, „ 30 Anna Berg“ (jede "
       "Datenzeile mit einem Leerzeichen am Anfang, Punkte und Name durch ein Leerzeichen "
       "getrennt).",
       "", ""},
      {"the same with a second game: 106 while reading",
       "Partie 1\r\n3\r\n30\tAnna Berg\r\n20\tBernd Kurz\r\n10\tCarla Dorn\r\nPartie 2\r\n2\r\n"
       "25\tBernd Kurz\r\n15\tCarla Dorn\r\n",
       106, "T.DAT:1: Fehler 106: ", "tabulatorgetrennter Text.", "", ""},
      {"CSV with semicolons whose first rows are comments",
       "* Liga Herbst;;\r\n* Stand Mai;;\r\nPartie 1;;\r\n3;;\r\n30;Anna Berg;\r\n"
       "20;Bernd Kurz;\r\n10;Carla Dorn;\r\n",
       106, "T.DAT:3: Fehler 106: ",
       "CSV mit Semikolon als Trennzeichen. Die Zeilen müssen ohne Trennzeichen so aussehen: "
       "„ Partie 1“, „ 3“, „ 30 Anna Berg“", "", ""},
      {"CSV with commas and an empty first column, a name in quotation marks",
       ",Partie 1,\r\n,3,\r\n,30,\"Berg, Anna\"\r\n,20,Bernd Kurz\r\n,10,Carla Dorn\r\n", 106,
       "T.DAT:1: Fehler 106: ",
       "CSV mit Komma als Trennzeichen, die erste Spalte leer. Die Zeilen müssen ohne "
       "Trennzeichen so aussehen: „ Partie 1“, „ 3“, „ 30 Berg, Anna“", "", ""},
      {"only the results in CSV: told at the first of them",
       " Partie 1\r\n 3\r\n;142;Jürgen\r\n;100;Anna\r\n;90;Bob\r\n", 106, "T.DAT:3: Fehler 106: ",
       "CSV mit Semikolon als Trennzeichen, die erste Spalte leer. Die Zeilen müssen ohne "
       "Trennzeichen so aussehen: „ 142 Jürgen“, „ 100 Anna“, „ 90 Bob“", "", ""},
  };
  for (const Case& c : kCases) ExpectCase(c);
}

// Two rounds of rotating pairs on two boards: Anna and Dora only ever meet
// Bernd and Carla.
const std::string kRotatingPairs =
    " Runde 1 Brett 1\r\n 2\r\n 3 Anna\r\n 1 Bernd\r\n Runde 1 Brett 2\r\n 2\r\n 2 Carla\r\n"
    " 1 Dora\r\n Runde 2 Brett 1\r\n 2\r\n 3 Anna\r\n 2 Carla\r\n Runde 2 Brett 2\r\n 2\r\n"
    " 1 Bernd\r\n 3 Dora\r\n";

TEST(ExportsEndToEnd, ALeagueOfTwoCampsIsToldWhyItHasNoFixedPointAndWhatHelps) {
  ExpectCase({"rotating pairs", kRotatingPairs, 215, "T.DAT: Fehler 215: ",
              "keinen Fixpunkt erreicht: die Spieler bilden zwei Lager, deren Spieler nur in "
              "Partien zu zweit und nur gegen das andere Lager spielen",
              "T.DAT:1: Hinweis: ",
              "Das eine Lager: „Anna“, „Dora“; das andere: „Bernd“, „Carla“. Abhilfe: eine Partie "
              "mit einem dritten Spieler, oder eine Partie zweier Spieler desselben Lagers, etwa "
              "„Anna“ gegen „Dora“."});
}

TEST(ExportsEndToEnd, CleanFilesStaySilent) {
  const std::string kClean[] = {
      ReadExample("VEREIN.DAT"),
      // What helps: a third round pairs two of one camp.
      kRotatingPairs + " Runde 3\r\n 2\r\n 3 Anna\r\n 1 Dora\r\n",
      // Commas, semicolons and tabs inside names and titles, every line with
      // its blank.
      " Runde 1; Tisch 2, Abend\r\n 3\r\n 30 Müller, Jürgen\r\n 20 Kurz;Bernd\r\n 10 Carla\tDorn\r\n",
  };
  for (const std::string& file : kClean) {
    TempDir dir;
    dir.WriteFile("T.DAT", file);
    const RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stderrBytes);
  }
}

// A results file beside the one the program opens: the hint names it and
// how to rename it; a name with a blank or a quote is quoted for the shell.
TEST(ExportsEndToEnd, AFileUnderAnotherNameIsToldWithHowToRenameIt) {
  struct NameCase {
    const char* what;
    std::string file;   // the file that is there
    std::string typed;  // the base name typed
    std::string hint;   // the hint, whole
  };
  const NameCase kCases[] = {
      {"the extension in lower case", "herbst.dat", "herbst",
       "herbst.DAT: Hinweis: Es gibt die Datei „herbst.dat“; das Programm öffnet „herbst.DAT“, und "
       "Groß- und Kleinschreibung zählen. Abhilfe: die Datei mit „mv herbst.dat herbst.DAT“ "
       "umbenennen."},
      {"the name typed in other case", "Herbst.DAT", "herbst",
       "herbst.DAT: Hinweis: Es gibt die Datei „Herbst.DAT“; das Programm öffnet „herbst.DAT“, und "
       "Groß- und Kleinschreibung zählen. Abhilfe: den Basisnamen so schreiben wie die Datei, "
       "also „Herbst“."},
      {"a blank and a quote in the name", "Herbst 'neu'.dat", "Herbst 'neu'",
       "Herbst 'neu'.DAT: Hinweis: Es gibt die Datei „Herbst 'neu'.dat“; das Programm öffnet "
       "„Herbst 'neu'.DAT“, und Groß- und Kleinschreibung zählen. Abhilfe: die Datei mit „mv "
       "'Herbst '\\''neu'\\''.dat' 'Herbst '\\''neu'\\''.DAT'“ umbenennen."},
      {"a second extension that Windows hides", "Herbst.DAT.txt", "Herbst",
       "Herbst.DAT: Hinweis: Es gibt die Datei „Herbst.DAT.txt“: hinter „.DAT“ hat sie noch die "
       "Endung „.txt“, die Windows verbirgt. Abhilfe: die Datei mit „mv Herbst.DAT.txt "
       "Herbst.DAT“ umbenennen."},
      {"a second extension, the name in other case", "herbst.dat.txt", "Herbst",
       "Herbst.DAT: Hinweis: Es gibt die Datei „herbst.dat.txt“: hinter „.dat“ hat sie noch die "
       "Endung „.txt“, die Windows verbirgt. Abhilfe: die Datei mit „mv herbst.dat.txt "
       "herbst.DAT“ umbenennen. Dann als Basisnamen „herbst“ eingeben."},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile(c.file, ReadExample("BEISPIEL.DAT"));
    const RunOutcome outcome = RunPiped(dir.path(), c.typed + "\r");
    EXPECT_EQ(2, outcome.exitCode);
    EXPECT_EQ(c.typed + ".DAT: Fehler 002: ",
              FirstLine(outcome.stderrBytes).substr(0, c.typed.size() + 18));
    EXPECT_EQ(c.hint, LineStarting(outcome.stderrBytes, c.typed + ".DAT: Hinweis: "))
        << outcome.stderrBytes;
  }
}

}  // namespace
