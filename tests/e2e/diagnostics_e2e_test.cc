// The explanations on standard error, end to end: the real program with the
// base name piped in. Every case checks that standard output, the exit code
// and the reports are what they are without the explanations, and that the
// explanation names the right line.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/runtime_error.h"
#include "data/name_table.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "rating/iteration.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "run/run_sequence.h"
#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

// One expected line of standard error: its beginning ("T.DAT:3:2: Fehler
// 106: ") and a word it must hold.
struct Said {
  // Compared from the first byte of the line, so it fixes file name, line, column and kind of
  // message at once.
  std::string start;
  // Searched for in the whole line, wherever it stands, so a case pins the words that matter and
  // leaves the rest of the sentence free.
  std::string holds;
};

// The lines of standard error, without their LF.
std::vector<std::string> LinesOf(const std::string& text) {
  // A final LF adds no empty entry, and a last line without its LF is still returned; that is why
  // ExpectWellFormed looks at the last byte of the text itself. An empty line in the middle stays
  // as an empty string and then fails the form.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line has the form of a diagnostic and holds no control byte.
void ExpectWellFormed(const std::string& text, const std::string& file) {
  // Empty text passes, because a run may have nothing to explain; back() on an empty string would
  // be undefined.
  if (!text.empty()) {
    EXPECT_EQ('\n', text.back());
  }
  // The dots of the file name are escaped to match literally: "T.DAT" becomes "T\.DAT". Other
  // characters with a meaning in a regex are not escaped, so a name passed here must not hold
  // them. A column may stand only after a line number: ":3:2" and ":3" match, as does neither.
  const std::regex form(std::regex_replace(file, std::regex("\\."), "\\.") +
                        "(:[0-9]+(:[0-9]+)?)?: (Fehler [0-9]{3}|Hinweis|Warnung): .+");
  for (const std::string& line : LinesOf(text)) {
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    for (char c : line) {
      // Without the cast, a signed char would make the bytes of „ or ü negative, thus less than
      // 32, and good UTF-8 text would count as control bytes. 127 is DEL, the one ASCII control
      // byte above the range.
      EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << line;
    }
  }
}

// Compares line by line and in order, so a missing, surplus or swapped explanation fails. A case
// must list the warnings and hints along with the error.
void ExpectSaid(const std::vector<Said>& said, const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  // Asserted rather than expected, because the loop below indexes both vectors by the size of the
  // first. The assertion leaves this function alone; the calling test goes on.
  ASSERT_EQ(said.size(), lines.size()) << text;
  for (std::size_t i = 0; i < said.size(); ++i) {
    // substr from 0 is cut at the end of a short line and does not throw, so a line shorter than
    // the wanted start shows up as a plain mismatch.
    EXPECT_EQ(said[i].start, lines[i].substr(0, said[i].start.size())) << text;
    EXPECT_NE(std::string::npos, lines[i].find(said[i].holds)) << lines[i];
  }
}

// The callback gets the number of the line or block counted from 1, not from 0; a count of 0 gives
// an empty string.
std::string Repeated(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += line(i);
  return text;
}

// A game of n results, each for its own name "<prefix>i".
std::string GameOf(int n, const std::string& prefix) {
  return " Partie\r\n " + std::to_string(n) + "\r\n" +
         Repeated(n, [&](int i) { return " " + std::to_string(i) + " " + prefix + std::to_string(i) + "\r\n"; });
}

struct ErrorCase {
  // Shown with a failure through SCOPED_TRACE; otherwise a failed check inside the shared helpers
  // would not tell which case it belongs to.
  const char* what;
  // The bytes of T.DAT as written to disk, CR LF included. The line numbers in the expected
  // explanations count the lines of this string from 1.
  std::string file;
  int exitCode;
  std::string message;  // standard output, exactly
  std::vector<Said> said;
};

// Runs the case's file as T.DAT: its exit code, its message exactly, and its
// explanation well formed and saying what the case says; the run that
// failed leaves no report behind.
void ExpectExplained(const ErrorCase& c) {
  SCOPED_TRACE(c.what);
  // A new directory for the case, so that reports or files of an earlier case cannot hide or fake
  // a result in the check for leftovers at the end.
  TempDir dir;
  dir.WriteFile("T.DAT", c.file);
  // The CR ends the typed name as the Enter key would. The program adds the extension itself, so
  // "T" leads to T.DAT.
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(c.exitCode, outcome.exitCode);
  EXPECT_EQ(c.message, outcome.stdoutBytes);
  ExpectWellFormed(outcome.stderrBytes, "T.DAT");
  ExpectSaid(c.said, outcome.stderrBytes);
  ExpectNoReports(dir, "T");
}

TEST(DiagnosticsEndToEnd, ErrorsOfTheResultsFileNameTheirLine) {
  const std::string kTwoGames = " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n";
  const ErrorCase kCases[] = {
      {"points followed by letters", " Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:3:2: Fehler 106: ", "„30A“"}, {"T.DAT:3: Hinweis: ", "Leerzeichen"}}},
      {"a count that is too large runs into the next game",
       "* Saison\r\n Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n Partie 2\r\n 2\r\n 1 A\r\n 2 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:6:2: Fehler 106: ", "3. Ergebnisses der Partie 1 „Partie 1“ (Zeile 2). Zu ändern "
                                    "ist wahrscheinlich Zeile 3."},
        {"T.DAT:3: Hinweis: ", "Anzahl zu groß"}}},
      {"points whose only digit was taken as the filler",
       " Partie 1\r\n 2\r\n 30 A\r\n5 B\r\n", 106, RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:4:3: Fehler 106: ", "„B“"}, {"T.DAT:4: Hinweis: ", "„5“"}}},
      {"a name before the points", " Partie 1\r\n 2\r\n Anna 30\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:3:2: Fehler 106: ", "„Anna“"}, {"T.DAT:3: Hinweis: ", "mit den Punkten"}}},
      {"a title of two lines", " Partie 1\r\n am Abend\r\n 2\r\n 30 A\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:2:2: Fehler 106: ", "die Anzahl der Ergebnisse der Partie 1"},
        {"T.DAT:2: Hinweis: ", "Anzahl der Ergebnisse"}}},
      {"a count beyond 16 bits", " Partie 1\r\n 40000\r\n 30 A\r\n 20 B\r\n", 201,
       RuntimeErrorMessage(201, reader_site::kAtCountRange), {{"T.DAT:2:2: Fehler 201: ", "„40000“"}}},
      {"the 101st result", GameOf(101, "N"), 201, RuntimeErrorMessage(201, reader_site::kAtResultIndex),
       {{"T.DAT:103: Fehler 201: ", "101."}}},
      {"the 2001st game", Repeated(2001, [&](int) { return kTwoGames; }), 201,
       RuntimeErrorMessage(201, reader_site::kAtGameIndex), {{"T.DAT:8001: Fehler 201: ", "2001."}}},
      // 50 games of 100 names, then the 5001st name in line 5100 * 1 + 3.
      {"the 5001st name",
       Repeated(50, [](int g) { return GameOf(100, "G" + std::to_string(g) + "-"); }) +
           GameOf(2, "X"),
       201, RuntimeErrorMessage(201, name_table_site::kAtIndex), {{"T.DAT:5103: Fehler 201: ", "5001."}}},
      {"an empty line after the last game", kTwoGames + "\r\n", 207,
       RuntimeErrorMessage(207, reference_values_site::kAtReferenceValue),
       {{"T.DAT:5: Fehler 207: ", "leere Zeile; sie beginnt eine weitere Partie ohne Ergebnisse"}}},
      {"a game with one result", " Partie 1\r\n 1\r\n 30 A\r\n" + kTwoGames, 207,
       RuntimeErrorMessage(207, levels_site::kAtOthersMean),
       {{"T.DAT:1: Fehler 207: ", "nur ein Ergebnis (Anzahl 1 in Zeile 2)"},
        {"T.DAT:1: Hinweis: ", "zu kleine Anzahl"}}},
      {"a title without its blank, in a game with one result",
       kTwoGames + "Partie 2\r\n 1\r\n 30 A\r\n", 207, RuntimeErrorMessage(207, levels_site::kAtOthersMean),
       {{"T.DAT:5: Fehler 207: ", "Partie 2 „artie 2“"},
        {"T.DAT:5: Hinweis: ", "zu kleine Anzahl"},
        {"T.DAT:5: Hinweis: ", "„P“"}}},
      {"all points 0", kTwoGames + " Partie 2\r\n 2\r\n 0 A\r\n 0 B\r\n", 207,
       RuntimeErrorMessage(207, reference_values_site::kAtLocalValue), {{"T.DAT:5: Fehler 207: ", "ist 0"}}},
      {"points that cancel", kTwoGames + " Partie 2\r\n 2\r\n 10 A\r\n -10 B\r\n", 200,
       RuntimeErrorMessage(200, reference_values_site::kAtLocalValue), {{"T.DAT:5: Fehler 200: ", "heben sich auf"}}},
      {"a count taken from the next line", " Partie 1\r\n2\r\n 30 A\r\n 20 B\r\n", 200,
       RuntimeErrorMessage(200, levels_site::kAtFactor),
       {{"T.DAT: Fehler 200: ", "Division durch 0: die gewichtete Summe der Spielstärken einer "
                                "Partie ist 0 (negative Punkte können Stärken aufheben). Zu ändern "
                                "ist wahrscheinlich Zeile 2."},
        {"T.DAT:1: Hinweis: ", "endet vor"},
        {"T.DAT:2: Hinweis: ", "„2“ wurde als Füllzeichen überlesen, als Anzahl gilt 30 aus Zeile 3"}}},
      {"points times weight beyond 32 bits",
       " Partie 1\r\n 3\r\n 1 A\r\n 2000000000 B\r\n 1 C\r\n", 215,
       RuntimeErrorMessage(215, reference_values_site::kAtProduct), {{"T.DAT:4: Fehler 215: ", "32 Bit"}}},
      {"no fixed point",
       "* pendelt\r\n Partie 1\r\n 2\r\n 3 A\r\n -1 B\r\n", 215,
       RuntimeErrorMessage(215, iteration_site::kAtPassNumber),
       {{"T.DAT: Fehler 215: ", "32767 Durchgängen keinen Fixpunkt erreicht: die Spieler bilden "
                                "zwei Lager"},
        {"T.DAT:2: Hinweis: ", "Das eine Lager: „A“; das andere: „B“."}}},
      // 331 games of 100 results, 99 of them for A.
      {"a player in more than 32767 results",
       Repeated(331, [](int) { return " P\r\n 100\r\n" + Repeated(100, [](int i) {
                                 return std::string(i < 100 ? " 2 A\r\n" : " 1 B\r\n"); }); }),
       215, RuntimeErrorMessage(215, strengths_site::kAtGamesPlayed),
       {{"T.DAT:3: Fehler 215: ", "„ A“ hat 32769"}}},
      // 330 games of 100 results, half of them for A, half for B.
      {"more than 32767 results in all",
       Repeated(330, [](int) { return " P\r\n 100\r\n" + Repeated(100, [](int i) {
                                 return std::string(i % 2 ? " 2 A\r\n" : " 1 B\r\n"); }); }),
       215, RuntimeErrorMessage(215, levels_site::kAtGamesSum),
       {{"T.DAT: Fehler 215: ", "33000 Ergebnisse"}}},
  };
  for (const ErrorCase& c : kCases) ExpectExplained(c);
}

// The typed name is part of what is tested here: the explanation has to begin with the name as
// typed plus ".DAT", blanks and directories included, and then say what is in the directory
// instead.
TEST(DiagnosticsEndToEnd, UnopenableResultsFileNamesWhatWasTried) {
  struct Case {
    const char* what;
    const char* typed;
    // Created in this order, which the cases use: B.DAT is put down before A.DAT, yet the hint
    // must list A.DAT first.
    std::vector<std::string> files;  // put in the directory (a "/" at the end: a directory)
    int exitCode;
    std::vector<Said> said;
  };
  // The exit code separates the causes: 2 for a file that is not there, 3 for a directory on the
  // way that is not there, 5 for a directory in the place of the file. Of several missing
  // directories the outermost is named, "a" for "a/b/T", but "sub/nowhere" when "sub" exists. With
  // "SAISON.DAT" typed, the extension is still added, so SAISON.DAT.DAT is what was tried.
  const Case kCases[] = {
      {"names differing in case", "saison\r", {"SAISON.DAT", "Saison.dat", "ANDERE.DAT"}, 2,
       {{"saison.DAT: Fehler 002: ", "gibt es nicht"},
        {"saison.DAT: Hinweis: ", "„SAISON.DAT“, „Saison.dat“ (Groß"}}},
      {"no name alike: the first .DAT files", "X\r", {"B.DAT", "A.DAT", "notes.txt"}, 2,
       {{"X.DAT: Fehler 002: ", "/X.DAT“ kann nicht"}, {"X.DAT: Hinweis: ", "„A.DAT“, „B.DAT“."}}},
      {"the extension typed too", "SAISON.DAT\r", {"SAISON.DAT"}, 2,
       {{"SAISON.DAT.DAT: Fehler 002: ", "/SAISON.DAT.DAT“"},
        {"SAISON.DAT.DAT: Hinweis: ", "also „SAISON“"},
        {"SAISON.DAT.DAT: Hinweis: ", "„SAISON.DAT“"}}},
      {"another extension typed", "saison.txt\r", {"SAISON.DAT", "B.DAT"}, 2,
       {{"saison.txt.DAT: Fehler 002: ", "gibt es nicht"},
        {"saison.txt.DAT: Hinweis: ", "Ähnlich heißt: „SAISON.DAT“ (Groß"}}},
      {"no directory", "nowhere/T\r", {}, 3,
       {{"nowhere/T.DAT: Fehler 003: ", "Das Verzeichnis „nowhere“ gibt es nicht."}}},
      {"no directory two levels down", "sub/nowhere/T\r", {"sub/"}, 3,
       {{"sub/nowhere/T.DAT: Fehler 003: ", "Das Verzeichnis „sub/nowhere“ gibt es nicht."}}},
      {"no directory two levels up", "a/b/T\r", {}, 3,
       {{"a/b/T.DAT: Fehler 003: ", "Das Verzeichnis „a“ gibt es nicht."}}},
      {"a directory", "T\r", {"T.DAT/"}, 5, {{"T.DAT: Fehler 005: ", "Verzeichnis"}}},
      {"Enter alone", "\r", {"T.DAT"}, 2,
       {{".DAT: Fehler 002: ", "Es wurde kein Basisname eingegeben, also wurde \".DAT\" versucht."},
        {".DAT: Hinweis: ", "Im Verzeichnis gibt es: „T.DAT“."}}},
      {"a blank before the name", " T\r", {"T.DAT"}, 2,
       {{" T.DAT: Fehler 002: ", "/ T.DAT“ kann nicht geöffnet werden. Die Datei gibt es nicht."},
        {" T.DAT: Hinweis: ", "beginnt mit einem Leerzeichen, das zum Namen gehört; ohne es gibt "
                              "es die Datei „T.DAT“."}}},
      {"a blank after the name", "T \r", {"T.DAT"}, 2,
       {{"T .DAT: Fehler 002: ", "gibt es nicht"},
        {"T .DAT: Hinweis: ", "endet mit einem Leerzeichen, das zum Namen gehört; ohne es gibt "
                              "es die Datei „T.DAT“."}}},
      {"blanks around a name that is not there either", " X \r", {"T.DAT"}, 2,
       {{" X .DAT: Fehler 002: ", "gibt es nicht"},
        {" X .DAT: Hinweis: ", "beginnt und endet mit einem Leerzeichen, das zum Namen gehört."},
        {" X .DAT: Hinweis: ", "Im Verzeichnis gibt es: „T.DAT“."}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string full = std::filesystem::canonical(dir.path()).string();
    for (const std::string& file : c.files) {
      // The mark is read from the last character, so an entry in the list must not be empty.
      if (file.back() == '/') {
        std::filesystem::create_directory(dir.File(file));
      } else {
        // A readable game, so that a run which opened the wrong file would get past opening it and
        // show a different outcome from the expected one.
        dir.WriteFile(file, " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n");
      }
    }
    RunOutcome outcome = RunPiped(dir.path(), c.typed);
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    // The digits after "0501:" are left open and the error number may be any of 000 to 009 here;
    // the exact number is held by the exit code above.
    EXPECT_TRUE(std::regex_match(outcome.stdoutBytes,
                                 std::regex("Runtime error 00[0-9] at 0501:[0-9A-F]{4}\\.\r\n")))
        << outcome.stdoutBytes;
    // The file name at the start differs from case to case, so the expected starts carry the form
    // of the line.
    ExpectSaid(c.said, outcome.stderrBytes);
  }
}

// Each explanation names what the system found on the way: a loop of
// symbolic links (the link that loops), a step that is a file and no
// directory, the directory that ".." after a link leads to, the bound on a
// source that is no regular file, and a report that is the results file.
TEST(DiagnosticsEndToEnd, ExplanationsNameTheTrueCause) {
  // A complete example, because the cases with a bad report must get through reading and rating
  // before they fail. It is also the reference for the comparison after the run.
  const std::string kGame = ReadExample("BEISPIEL.DAT");
  struct Case {
    const char* what;
    const char* typed;
    // The target goes into the link as written, so a relative one counts from the directory that
    // holds the link.
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    int exitCode;
    std::vector<Said> said;  // "%" in a line stands for the directory from the root
  };
  // The case with ".." depends on links being followed first: lnk leads to d/sub, so "lnk/../T" is
  // d/T, and d holds no T.DAT. Shortening the name as text would give T.DAT in the top directory,
  // which exists, and the run would wrongly go on. In a loop of two links the one named is that
  // met first, L.DAT. /dev/zero never ends, so without a bound the read would not finish.
  const Case kCases[] = {
      {"the results file is a link to itself", "L\r", {{"L.DAT", "L.DAT"}}, 3,
       {{"L.DAT: Fehler 003: ", "„L.DAT“ ist ein symbolischer Link, der im Kreis verweist"}}},
      {"two links that lead to each other", "L\r", {{"L.DAT", "M.DAT"}, {"M.DAT", "L.DAT"}}, 3,
       {{"L.DAT: Fehler 003: ", "„L.DAT“ ist ein symbolischer Link, der im Kreis verweist"}}},
      {"a directory on the way is a loop", "loop/sub/T\r", {{"loop", "loop"}}, 3,
       {{"loop/sub/T.DAT: Fehler 003: ", "„loop“ ist ein symbolischer Link, der im Kreis"}}},
      {"a file on the way", "T.DAT/x\r", {}, 3,
       {{"T.DAT/x.DAT: Fehler 003: ", "„T.DAT“ ist eine Datei, kein Verzeichnis."}}},
      {"a file deeper on the way", "T.DAT/x/y\r", {}, 3,
       {{"T.DAT/x/y.DAT: Fehler 003: ", "„T.DAT“ ist eine Datei, kein Verzeichnis."}}},
      {"\"..\" after a link", "lnk/../T\r", {{"lnk", "d/sub"}}, 2,
       {{"lnk/../T.DAT: Fehler 002: ", "„%/d/T.DAT“ kann nicht geöffnet werden. Die Datei gibt es nicht."}}},
      {"a source without end", "Z\r", {{"Z.DAT", "/dev/zero"}}, 203,
       {{"Z.DAT: Fehler 203: ", "keine gewöhnliche Datei und liefert mehr als 64 MiB"}}},
      {"a report that is a link to the results file", "T\r", {{"T.LST", "T.DAT"}}, 5,
       {{"T.LST: Fehler 005: ", "Sie ist die Ergebnisdatei unter einem anderen Namen"}}},
      {"a report that is a loop", "T\r", {{"T.HTM", "T.HTM"}}, 3,
       {{"T.HTM: Fehler 003: ", "„T.HTM“ ist ein symbolischer Link, der im Kreis"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The temporary directory may itself be reached through a link; the explanation gives the
    // resolved path, so the expected text needs the resolved one too.
    const std::string full = std::filesystem::canonical(dir.path()).string();
    dir.WriteFile("T.DAT", kGame);
    // Made for all the cases, though just the one with ".." uses it.
    std::filesystem::create_directories(dir.File("d/sub"));
    for (const auto& [name, target] : c.links) {
      // The target comes first and need not exist yet. That makes the loops possible: L.DAT can
      // point to M.DAT before M.DAT is there.
      std::filesystem::create_symlink(target, dir.File(name));
    }
    RunOutcome outcome = RunPiped(dir.path(), c.typed);
    ExpectRuntimeError(c.exitCode, outcome);
    // A copy, since the cases are const and the directory's name is known only once the directory
    // exists.
    std::vector<Said> said = c.said;
    for (Said& line : said) {
      const std::string::size_type at = line.holds.find('%');
      // Replaces the first "%" alone; an expected line can name the directory once.
      if (at != std::string::npos) line.holds.replace(at, 1, full);
    }
    ExpectSaid(said, outcome.stderrBytes);
    // Matters most where T.LST is a link to T.DAT: creating the report through the link would
    // empty the results file before the error could be told.
    EXPECT_EQ(kGame, dir.ReadFile("T.DAT"));
  }
}

// A base name that leaves no room for the extension, and a piped line that
// is too long to be one: neither opens a file, and both say why.
TEST(DiagnosticsEndToEnd, NamesTooLongForAFileSayWhy) {
  struct Case {
    const char* what;
    // A string and not a char pointer as in the other tables, because the names are built by
    // length at run time.
    std::string typed;
    int exitCode;
    std::string stdoutBytes;
    // One line, not a list: these runs give a single explanation and no hint.
    Said said;
  };
  // With ".DAT" this makes 256 bytes, one more than the usual limit of 255 for a file name; 251
  // would still fit. The second case goes beyond 255 with the typed line itself, so there is no
  // base name to begin the explanation with, and the program's own name stands there.
  const std::string name252(252, 'n');
  const Case kCases[] = {
      {"no room for .DAT", name252 + "\r", 2, "Runtime error 002 at 0402:0001.\r\n",
       {name252 + ".DAT: Fehler 002: ", "Der Basisname ist 252 Bytes lang"}},
      {"a piped line of 256 bytes", std::string(256, 'n') + "\r", 201,
       "Runtime error 201 at 0102:0003.\r\n",
       {"quiralen: Fehler 201: ", "länger als 255 Bytes"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    RunOutcome outcome = RunPiped(dir.path(), c.typed);
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.stdoutBytes, outcome.stdoutBytes);
    ExpectSaid({c.said}, outcome.stderrBytes);
    // The directory starts empty and no results file is put in it, so whatever is found here was
    // created by the run.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// A small tournament that reaches its fixed point.
// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

TEST(DiagnosticsEndToEnd, ReportThatCannotBeWrittenIsNamed) {
  const std::string kFile = kSmallRun;
  {
    // First a report that cannot be created. A directory of the same name keeps the file from
    // being opened for writing, whoever runs the test.
    TempDir dir;
    dir.WriteFile("T.DAT", kFile);
    std::filesystem::create_directory(dir.File("T.LST"));
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(5, outcome.exitCode);
    // Creating fails at one known site, so the message can be compared exactly.
    EXPECT_EQ(RuntimeErrorMessage(5, file_io_site::kAtCreate), outcome.stdoutBytes);
    ExpectSaid({{"T.LST: Fehler 005: ", "Verzeichnis"}}, outcome.stderrBytes);
  }
  {
    // Then a report that can be created but not written in full. T.DAT is written by the test
    // itself, before the limited run, so the limit touches just what the run writes.
    TempDir dir;
    dir.WriteFile("T.DAT", kFile);
    RunLimits limits;
    limits.maxFileSize = 128;  // the .PAR takes one block, then the disk is full
    RunOutcome outcome = RunPiped(dir.path(), "T\r", limits);
    EXPECT_EQ(101, outcome.exitCode);
    // The pattern is built from the number alone, so the place in the program where the failed
    // write is noticed is left open.
    EXPECT_TRUE(std::regex_match(outcome.stdoutBytes, std::regex(ErrorPattern(101) + "\r\n")));
    ExpectSaid({{"T.PAR: Fehler 101: ", "voll"}}, outcome.stderrBytes);
  }
}

// Explanations that point at the cause: the first line names the line to
// change, and a hint that would only repeat it is left out.
TEST(DiagnosticsEndToEnd, ExplanationsPointAtTheCause) {
  const ErrorCase kCases[] = {
      {"a decimal comma", " Partie 1\r\n 2\r\n 12,5 A\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:3:2: Fehler 106: ", "„12,5“ ist keine gültige Zahl (Punkte sind ganze Zahlen, "
                                    "ohne Komma oder Dezimalpunkt)"}}},
      {"a decimal point", " Partie 1\r\n 2\r\n 30 A\r\n 12.5 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:4:2: Fehler 106: ", "(Punkte sind ganze Zahlen"}}},
      {"a count with a decimal comma", " Partie 1\r\n 2,0\r\n 30 A\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:2:2: Fehler 106: ", "(die Anzahl ist eine ganze Zahl"}}},
      {"a count one too small",
       " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n 10 C\r\n Partie 2\r\n 2\r\n 1 A\r\n 2 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:6:2: Fehler 106: ", "Partie 2 „10 C“ (Zeile 5). Zu ändern ist wahrscheinlich Zeile 2."},
        {"T.DAT:2: Hinweis: ", "Partie 1 „Partie 1“ (Zeile 1) hat laut dieser Zeile 2 Ergebnisse; "
                               "ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile 5)"}}},
      {"a count one too small in the last game",
       " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n 10 C\r\n", 207,
       RuntimeErrorMessage(207, reference_values_site::kAtReferenceValue),
       {{"T.DAT:5: Fehler 207: ", "Partie 2 „10 C“ (Zeile 5) ist 0/0"},
        {"T.DAT:5: Hinweis: ", "weitere Partie ohne Ergebnisse"},
        {"T.DAT:2: Hinweis: ", "ist die Anzahl zu klein, wird die überzählige Ergebniszeile (Zeile 5) "
                               "als Titel der nächsten Partie gelesen."}}},
      {"a count one too large",
       " Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n Partie 2\r\n 2\r\n 1 A\r\n 2 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:5:2: Fehler 106: ", "(Zeile 1). Zu ändern ist wahrscheinlich Zeile 2."},
        {"T.DAT:2: Hinweis: ", "Anzahl zu groß"}}},
      {"a result without its points", " Partie 1\r\n 3\r\n 30 A\r\n B\r\n 10 C\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:4:2: Fehler 106: ", "„B“ ist keine gültige Zahl (es ist keine Zahl); erwartet: die "
                                    "Punkte des 2. Ergebnisses"}}},
      {"points behind the name", " Partie 1\r\n 3\r\n 30 A\r\n B 20\r\n 10 C\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:4:2: Fehler 106: ", "„B“"}, {"T.DAT:4: Hinweis: ", "mit den Punkten"}}},
  };
  for (const ErrorCase& c : kCases) ExpectExplained(c);
}

// A file or directory whose permissions keep the run from reading the
// results file or creating a report: which of the two, by its full name.
TEST(DiagnosticsEndToEnd, ProtectedFilesAndDirectoriesAreTold) {
  struct Case {
    const char* what;
    const char* typed;
    // Called when T.DAT is already in place, so it may change that file, add others or close the
    // directory.
    std::function<void(const TempDir&)> protect;
    int exitCode;
    // A function, because the expected text holds the full name of a directory that is created
    // later, in the loop.
    std::function<Said(const std::string&)> said;  // of the directory's full name
  };
  const Case kCases[] = {
      {"an unreadable results file", "T\r",
       [](const TempDir& dir) { ::chmod(dir.File("T.DAT").c_str(), 0); }, 5,
       [](const std::string&) {
         return Said{"T.DAT: Fehler 005: ", "Die Datei ist lesegeschützt"};
       }},
      {"a directory that may not be searched", "d/T\r",
       [](const TempDir& dir) {
         std::filesystem::create_directory(dir.File("d"));
         // Copied while the directory can still be entered. The mode set next, 0666, has the read
         // and write bits but no search bit, so d/T.DAT cannot be reached although its own
         // permissions are fine.
         std::filesystem::copy_file(dir.File("T.DAT"), dir.File("d/T.DAT"));
         ::chmod(dir.File("d").c_str(), 0666);
       },
       5,
       [](const std::string& full) {
         return Said{"d/T.DAT: Fehler 005: ",
                     "Das Verzeichnis „" + full + "/d“ darf nicht durchsucht werden"};
       }},
      {"a write-protected report", "T\r",
       [](const TempDir& dir) {
         // The report must exist beforehand: write protection on the file can stop the run only if
         // there is a file to overwrite.
         dir.WriteFile("T.LST", "");
         ::chmod(dir.File("T.LST").c_str(), 0444);
       },
       5,
       [](const std::string& full) {
         return Said{"T.LST: Fehler 005: ", "Die Datei kann nicht angelegt werden. Die Datei „" +
                                                full + "/T.LST“ ist schreibgeschützt."};
       }},
      {"a write-protected directory", "T\r",
       [](const TempDir& dir) { ::chmod(dir.path().c_str(), 0555); }, 5,
       [](const std::string& full) {
         // T.PAR is named, not T.LST, because it is the first report the run tries to create.
         // T.DAT stays readable, as 0555 takes away just the right to write.
         return Said{"T.PAR: Fehler 005: ", "Das Verzeichnis „" + full +
                                                "“ ist schreibgeschützt; darin kann keine Datei "
                                                "angelegt werden."};
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string full = std::filesystem::canonical(dir.path()).string();
    // Written before the permissions change; with the directory at 0555 an ordinary user could no
    // longer create it.
    dir.WriteFile("T.DAT", kSmallRun);
    // As root the run drops to an unprivileged user, whom the permissions
    // bind.
    ::chmod(dir.path().c_str(), 0777);
    // Has to come after the directory is opened to everyone, or that step would undo the case
    // which closes it.
    c.protect(dir);
    // The directory gets its permissions back directly after the run and ahead of the checks,
    // since deleting entries of a directory needs the right to write to it.
    RunOutcome outcome = RunPiped(dir.path(), c.typed, {.asUnprivilegedUser = true});
    ::chmod(dir.path().c_str(), 0777);
    ExpectRuntimeError(c.exitCode, outcome);
    ExpectSaid({c.said(full)}, outcome.stderrBytes);
  }
}

TEST(DiagnosticsEndToEnd, WarningsAfterACompleteRunLeaveTheReportsAlone) {
  // The same tournament written cleanly, and with mistakes the reader takes
  // as they are: a name in other case and with two blanks, a tab for the
  // blank, a title without its blank, an empty line between games; a
  // character beyond ISO 8859-1 is no mistake.
  const std::string kMistakes =
      "* Saison\n"               // 1
      " Partie 1\n"              // 2
      " 3\n"                     // 3
      " 30 Müller\n"             // 4
      " 20 B\n"                  // 5
      " 10 Ōno\n"                // 6
      "\n"                       // 7
      " Partie 2\n"              // 8
      " 3\n"                     // 9
      " 30 müller\n"             // 10
      " 20  B\n"                 // 11
      " 10 Ōno\n"                // 12
      "Partie 3\n"               // 13
      " 3\n"                     // 14
      " 5\tB\n"                  // 15
      " 3 Müller\n"              // 16
      " 1 Ōno\n";                // 17
  TempDir dir;
  dir.WriteFile("T.DAT", kMistakes);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  EXPECT_EQ("", outcome.stdoutBytes);
  ExpectWellFormed(outcome.stderrBytes, "T.DAT");
  ExpectSaid({{"T.DAT:7: Warnung: ", "Leerzeile"},
              {"T.DAT:10: Warnung: ", "„ müller“ unterscheidet sich von „ Müller“ (Zeile 4)"},
              {"T.DAT:11: Warnung: ", "„  B“"},
              {"T.DAT:13: Warnung: ", "„P“ wird"},
              {"T.DAT:15: Warnung: ", "„\\x09B“ beginnt mit einem Tabulator"},
              {"T.DAT:15: Warnung: ", "„\\x09B“ unterscheidet sich"}},
             outcome.stderrBytes);
  EXPECT_TRUE(dir.Exists("T.HTM"));
}

// Files that read without error but most likely not as their writer
// meant: each is told at the line of its cause, with the other line it
// concerns, and the run stays what it is without the warnings.
TEST(DiagnosticsEndToEnd, FilesThatReadButMisleadAreWarnedOf) {
  struct Case {
    const char* what;
    // Has to be a file that runs to the end; the loop expects exit code 0 for all the cases, so
    // there is no field for it.
    std::string file;
    std::vector<Said> said;
  };
  const std::string kGame = " Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n";  // lines 1 to 5
  // The 50 includes the leading blank, which belongs to a name. Whatever is appended falls behind
  // the cut, so with " sen." and with " jun." the same 50 characters remain.
  const std::string kLong = " Maximilian Alexander von Hohenzollern-Sigmaringen";  // 50
  const Case kCases[] = {
      {"a count announcing one result more than the file holds",
       kGame + " Partie 2\r\n 4\r\n 1 A\r\n 2 B\r\n 3 C\r\n",
       {{"T.DAT:7: Warnung: ", "Partie 2 „Partie 2“ (Zeile 6) hat laut dieser Zeile 4 Ergebnisse, "
                               "die Datei enthält aber nur 3; das fehlende zählt als Spieler ohne "
                               "Namen mit 0 Punkten."}}},
      {"a count announcing two more", kGame + " Partie 2\r\n 5\r\n 1 A\r\n 2 B\r\n 3 C",
       {{"T.DAT:7: Warnung: ", "5 Ergebnisse, die Datei enthält aber nur 3; die 2 fehlenden zählen "
                               "als Spieler ohne Namen"}}},
      {"results without a name, one of blanks only",
       " Partie 1\r\n 3\r\n 30 A\r\n 20\r\n 10   \r\n",
       {{"T.DAT:4: Warnung: ", "Das Ergebnis hat keinen Namen; alle Ergebnisse ohne Namen zählen "
                               "für denselben Spieler."},
        {"T.DAT:5: Warnung: ", "Das Ergebnis hat keinen Namen, nur Leerzeichen oder Tabulatoren."},
        {"T.DAT:5: Warnung: ", "„   “ unterscheidet sich von „“ (Zeile 4)"}}},
      {"a title cut at 50 characters",
       " Partie 1 des Abends im Vereinsheim am Marktplatz zu Köln\r\n 3\r\n 30 A\r\n 20 B\r\n 10 C\r\n",
       {{"T.DAT:1: Warnung: ", "Der Titel ist länger als 50 Zeichen; es gilt nur „Partie 1 des "
                               "Abends im Vereinsheim am Marktplatz z“, der Rest „u Köln“"}}},
      {"two names that the cut makes one player",
       " Partie 1\r\n 3\r\n 30" + kLong + " sen.\r\n 20 B\r\n 10 C\r\n"
       " Partie 2\r\n 3\r\n 30" + kLong + " jun.\r\n 20 B\r\n 10 C\r\n"
       " Partie 3\r\n 3\r\n 30" + kLong + "\r\n 20 B\r\n 10 C\r\n"
       " Partie 4\r\n 3\r\n 30" + kLong + " sen.\r\n 20 B\r\n 10 C\r\n",
       {{"T.DAT:3: Warnung: ", "Der Name ist länger als 50 Zeichen; es gilt nur „" + kLong +
                                   "“, der Rest „ sen.“ wird überlesen."},
        {"T.DAT:8: Warnung: ", "Der Name „" + kLong + " jun.“ wird auf 50 Zeichen gekürzt und fällt "
                               "so mit „" + kLong + " sen.“ (Zeile 3) zusammen; beide gelten als "
                               "derselbe Spieler."},
        {"T.DAT:13: Warnung: ", "Der Name „" + kLong + "“ wird auf 50 Zeichen gekürzt und fällt "
                                "so mit „" + kLong + " sen.“ (Zeile 3) zusammen"}}},
      {"the same name twice and three times in one game",
       " Partie 1\r\n 4\r\n 30 A\r\n 20 B\r\n 10 A\r\n 5 A\r\n",
       {{"T.DAT:5: Warnung: ", "Der Name „ A“ steht in der Partie 1 „Partie 1“ (Zeile 1) schon in "
                               "Zeile 3; beide Ergebnisse zählen für denselben Spieler."},
        {"T.DAT:6: Warnung: ", "schon in Zeile 3"}}},
      {"an empty file", "",
       {{"T.DAT: Warnung: ", "Die Ergebnisdatei enthält keine Partie (sie ist leer oder hat nur "
                             "Kommentarzeilen)"}}},
      {"a file of comments only", "* Saison 2024\r\n* noch keine Partie\r\n",
       {{"T.DAT: Warnung: ", "keine Partie"}}},
      {"umlauts and ß written out, in code page 437",
       " Partie 1\r\n 3\r\n 30 M\x81ller\r\n 20 Mueller\r\n 10 Strau\xE1\r\n"
       " Partie 2\r\n 3\r\n 30 Strauss\r\n 20 \x99lmann\r\n 10 Oelmann\r\n",
       {{"T.DAT:4: Warnung: ", "„ Mueller“ unterscheidet sich von „ M\\x81ller“ (Zeile 3) nur in der "
                               "Schreibweise der Umlaute oder des ß"},
        {"T.DAT:8: Warnung: ", "„ Strauss“ unterscheidet sich von „ Strau\\xE1“ (Zeile 5)"},
        {"T.DAT:10: Warnung: ", "„ Oelmann“ unterscheidet sich von „ \\x99lmann“ (Zeile 9)"}}},
      {"umlauts and ß written out, in UTF-8",
       " Partie 1\r\n 3\r\n 30 Ärger\r\n 20 Aerger\r\n 10 Straße\r\n"
       " Partie 2\r\n 3\r\n 30 Strasse\r\n 20 Müller\r\n 10 MÜLLER\r\n",
       {{"T.DAT:4: Warnung: ", "„ Aerger“ unterscheidet sich von „ Ärger“ (Zeile 3) nur in der "
                               "Schreibweise der Umlaute"},
        {"T.DAT:8: Warnung: ", "„ Strasse“ unterscheidet sich von „ Straße“ (Zeile 5)"},
        {"T.DAT:10: Warnung: ", "„ MÜLLER“ unterscheidet sich von „ Müller“ (Zeile 9) nur in "
                                "Groß-/Kleinschreibung"}}},
      {"characters beyond ISO 8859-1: kept, and their case folded",
       " Partie 1\r\n 3\r\n 30 Ōno Ōta\r\n 20 B\r\n 10 ōno ōta\r\n",
       {{"T.DAT:5: Warnung: ", "„ ōno ōta“ unterscheidet sich von „ Ōno Ōta“ (Zeile 3) nur in "
                               "Groß-/Kleinschreibung"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("T.DAT", c.file);
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    ExpectWellFormed(outcome.stderrBytes, "T.DAT");
    // Also guards against too many warnings: a harmless line that began to be reported would
    // change the number of lines and fail here.
    ExpectSaid(c.said, outcome.stderrBytes);
    // The extensions carry their own dot, so "T" is put directly before them. A run with warnings
    // must leave the full set of reports.
    for (const std::string& extension : kReportExtensions) {
      EXPECT_TRUE(dir.Exists("T" + extension));
    }
  }
}

TEST(DiagnosticsEndToEnd, ManyWarningsAreCutToAScreenful) {
  // 30 names that differ from " A" only in case or blanks.
  std::string file = " Partie\r\n 31\r\n 1 A\r\n";
  // With the blank before it, the name for i has i + 1 blanks and then "a", so the 30 names also
  // differ from one another. Name i stands in line i + 3, after title, count and " 1 A".
  for (int i = 1; i <= 30; ++i) file += " 1 " + std::string(static_cast<std::size_t>(i), ' ') + "a\r\n";
  // Adds a second game whose names bring no further warning, so the total stays at 30.
  file += " Partie\r\n 2\r\n 1 A\r\n 2 B\r\n";
  TempDir dir;
  dir.WriteFile("T.DAT", file);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  const std::vector<std::string> lines = LinesOf(outcome.stderrBytes);
  // Twenty warnings and one closing line. Asserted, because fixed positions are read below and a
  // shorter list would be read past its end.
  ASSERT_EQ(21u, lines.size());
  // 18 is the length of the expected start; the next line has 19 because its line number has two
  // digits.
  EXPECT_EQ("T.DAT:4: Warnung: ", lines[0].substr(0, 18));
  EXPECT_EQ("T.DAT:23: Warnung: ", lines[19].substr(0, 19));
  // 30 warnings less the 20 shown.
  EXPECT_EQ("T.DAT: Hinweis: 10 weitere Warnungen nicht gezeigt.", lines[20]);
}

// The two names with the escape sequence differ just in the case of the X, which is what provokes
// a warning that has to quote them both.
TEST(DiagnosticsEndToEnd, FileContentsNeverReachTheTerminalRaw) {
  // An escape sequence in a name, and bytes of a file that is no UTF-8.
  const std::string file =
      " Partie 1\r\n 3\r\n 30 \x1b[31mX\r\n 20 \x1b[31mx\r\n 10 \x81\xE1\r\n";
  TempDir dir;
  dir.WriteFile("T.DAT", file);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  // This is where a raw escape byte would fail, being 27 and so below 32.
  ExpectWellFormed(outcome.stderrBytes, "T.DAT");
  // The byte is expected as the four characters \x1B, with upper-case hex digits, while the
  // printable rest of the sequence stays as it is.
  ExpectSaid({{"T.DAT:4: Warnung: ", "„ \\x1B[31mx“ unterscheidet sich von „ \\x1B[31mX“"}},
             outcome.stderrBytes);
}

TEST(DiagnosticsEndToEnd, EveryReaderFixtureKeepsItsOutputAndExplainsInForm) {
  // QUIRALEN_FIXTURES is a macro that the build has to define as a string literal with the path of
  // the fixtures.
  const std::string kFixtures = std::string(QUIRALEN_FIXTURES) + "/reader";
  // A file added to the directory is covered without a change here. The order of the entries is
  // unspecified, so no round may depend on an earlier one.
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    SCOPED_TRACE(entry.path().filename().string());
    TempDir dir;
    // Copied under a fixed name into its own directory: the reports then land beside the copy and
    // not among the fixtures.
    dir.WriteFile("T.DAT", ReadTreeFile(entry.path().string()));
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    ExpectWellFormed(outcome.stderrBytes, "T.DAT");
    // Warnings are allowed after a complete run, so standard error need not be empty, but it must
    // not speak of an error.
    if (outcome.exitCode == 0) {
      EXPECT_EQ("", outcome.stdoutBytes);
      EXPECT_EQ(std::string::npos, outcome.stderrBytes.find("Fehler"));
      continue;
    }
    // The exit code is taken as the error number, and the message on standard output must carry
    // the same number.
    EXPECT_TRUE(std::regex_match(outcome.stdoutBytes,
                                 std::regex(ErrorPattern(outcome.exitCode) + "\r\n")))
        << outcome.stdoutBytes;
    // Three digits and the final NUL; an exit code of at most 255 fits.
    char number[4];
    // Padded with zeros as in the explanations, so 5 is looked for as "Fehler 005". In the check
    // below, at(0) throws when nothing was explained, which fails the test, where [0] would be
    // undefined.
    std::snprintf(number, sizeof number, "%03d", outcome.exitCode);
    // An error is explained first, with its number.
    EXPECT_NE(std::string::npos,
              LinesOf(outcome.stderrBytes).at(0).find(": Fehler " + std::string(number) + ": "));
  }
}

}  // namespace
