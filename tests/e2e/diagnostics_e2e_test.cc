// The explanations on standard error, end to end: the real program with the
// base name piped in. Every case checks that standard output, the exit code
// and the reports are what they are without the explanations, and that the
// explanation names the right line.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/name_table.h"
#include "data/results_input.h"
#include "data/results_reader.h"
#include "rating/levels.h"
#include "rating/reference_values.h"
#include "rating/strengths.h"
#include "run/base/file_io.h"
#include "run/base/runtime_error.h"
#include "run/run_sequence.h"
#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

// One expected line of standard error: its beginning ("T.DAT:3:2: Fehler
// 106: ") and a word it must hold.
struct Said {
  std::string start;
  std::string holds;
};

// The lines of standard error, without their LF.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line has the form of a diagnostic and holds no control byte.
void ExpectWellFormed(const std::string& text, const std::string& file) {
  if (!text.empty()) {
    EXPECT_EQ('\n', text.back());
  }
  const std::regex form(std::regex_replace(file, std::regex("\\."), "\\.") +
                        "(:[0-9]+(:[0-9]+)?)?: (Fehler [0-9]{3}|Hinweis|Warnung): .+");
  for (const std::string& line : LinesOf(text)) {
    EXPECT_TRUE(std::regex_match(line, form)) << line;
    for (char c : line) {
      EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << line;
    }
  }
}

void ExpectSaid(const std::vector<Said>& said, const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  ASSERT_EQ(said.size(), lines.size()) << text;
  for (std::size_t i = 0; i < said.size(); ++i) {
    EXPECT_EQ(said[i].start, lines[i].substr(0, said[i].start.size())) << text;
    EXPECT_NE(std::string::npos, lines[i].find(said[i].holds)) << lines[i];
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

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
  const char* what;
  std::string file;
  int exitCode;
  std::string message;  // standard output, exactly
  std::vector<Said> said;
};

TEST(DiagnosticsEndToEnd, ErrorsOfTheResultsFileNameTheirLine) {
  const std::string kTwoGames = " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n";
  const ErrorCase kCases[] = {
      {"points followed by letters", " Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:3:2: Fehler 106: ", "„30A“"}, {"T.DAT:3: Hinweis: ", "Leerzeichen"}}},
      {"a count that is too large runs into the next game",
       "* Saison\r\n Partie 1\r\n 3\r\n 30 A\r\n 20 B\r\n Partie 2\r\n 2\r\n 1 A\r\n 2 B\r\n", 106,
       RuntimeErrorMessage(106, reader_site::kAtNumberFormat),
       {{"T.DAT:6:2: Fehler 106: ", "3. Ergebnisses der Partie 1 „Partie 1“ (Zeile 2)"},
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
       {{"T.DAT:5: Fehler 207: ", "keine Ergebnisse"},
        {"T.DAT:5: Hinweis: ", "Leerzeile"},
        {"T.DAT:5: Hinweis: ", "weitere Partie"}}},
      {"a game with one result", " Partie 1\r\n 1\r\n 30 A\r\n" + kTwoGames, 207,
       RuntimeErrorMessage(207, levels_site::kAtOthersMean),
       {{"T.DAT:1: Fehler 207: ", "nur ein Ergebnis"}, {"T.DAT:1: Hinweis: ", "zu kleine Anzahl"}}},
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
       {{"T.DAT: Fehler 200: ", "Division durch 0"},
        {"T.DAT:1: Hinweis: ", "endet vor"},
        {"T.DAT:3: Hinweis: ", "Zeile 2"}}},
      {"points times weight beyond 32 bits",
       " Partie 1\r\n 3\r\n 1 A\r\n 2000000000 B\r\n 1 C\r\n", 215,
       RuntimeErrorMessage(215, reference_values_site::kAtProduct), {{"T.DAT:4: Fehler 215: ", "32 Bit"}}},
      {"no fixed point",
       "* pendelt\r\n Partie 1\r\n 2\r\n 3 A\r\n -1 B\r\n", 215,
       RuntimeErrorMessage(215, run_sequence_site::kAtPassNumber),
       {{"T.DAT: Fehler 215: ", "32767 Durchgängen"},
        {"T.DAT:2: Hinweis: ", "negativen Punkten"}}},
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
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("T.DAT", c.file);
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(c.message, outcome.stdoutBytes);
    ExpectWellFormed(outcome.stderrBytes, "T.DAT");
    ExpectSaid(c.said, outcome.stderrBytes);
    for (const char* extension : {".PAR", ".LST", ".HTM"}) {
      EXPECT_FALSE(dir.Exists(std::string("T") + extension));
    }
  }
}

TEST(DiagnosticsEndToEnd, UnopenableResultsFileNamesWhatWasTried) {
  struct Case {
    const char* what;
    const char* typed;
    std::vector<std::string> files;  // put in the directory (a "/" at the end: a directory)
    int exitCode;
    std::vector<Said> said;
  };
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
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string full = std::filesystem::canonical(dir.path()).string();
    for (const std::string& file : c.files) {
      if (file.back() == '/') {
        std::filesystem::create_directory(dir.File(file));
      } else {
        dir.WriteFile(file, " Partie 1\r\n 2\r\n 30 A\r\n 20 B\r\n");
      }
    }
    RunOutcome outcome = RunPiped(dir.path(), c.typed);
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_TRUE(std::regex_match(outcome.stdoutBytes,
                                 std::regex("Runtime error 00[0-9] at 0501:[0-9A-F]{4}\\.\r\n")))
        << outcome.stdoutBytes;
    ExpectSaid(c.said, outcome.stderrBytes);
  }
}

// A base name that leaves no room for the extension, and a piped line that
// is too long to be one: neither opens a file, and both say why.
TEST(DiagnosticsEndToEnd, NamesTooLongForAFileSayWhy) {
  struct Case {
    const char* what;
    std::string typed;
    int exitCode;
    std::string stdoutBytes;
    Said said;
  };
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
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// A small tournament that reaches its fixed point.
// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

TEST(DiagnosticsEndToEnd, ReportThatCannotBeWrittenIsNamed) {
  const std::string kFile = kSmallRun;
  {
    TempDir dir;
    dir.WriteFile("T.DAT", kFile);
    std::filesystem::create_directory(dir.File("T.LST"));
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(5, outcome.exitCode);
    EXPECT_EQ(RuntimeErrorMessage(5, file_io_site::kAtCreate), outcome.stdoutBytes);
    ExpectSaid({{"T.LST: Fehler 005: ", "Verzeichnis"}}, outcome.stderrBytes);
  }
  {
    TempDir dir;
    dir.WriteFile("T.DAT", kFile);
    RunLimits limits;
    limits.maxFileSize = 128;  // the .PAR takes one block, then the disk is full
    RunOutcome outcome = RunPiped(dir.path(), "T\r", limits);
    EXPECT_EQ(101, outcome.exitCode);
    EXPECT_TRUE(std::regex_match(outcome.stdoutBytes,
                                 std::regex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")));
    ExpectSaid({{"T.PAR: Fehler 101: ", "voll"}}, outcome.stderrBytes);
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
              {"T.DAT:15: Warnung: ", "„\\x09B“"}},
             outcome.stderrBytes);
  EXPECT_TRUE(dir.Exists("T.HTM"));
}

TEST(DiagnosticsEndToEnd, ManyWarningsAreCutToAScreenful) {
  // 30 names that differ from " A" only in case or blanks.
  std::string file = " Partie\r\n 31\r\n 1 A\r\n";
  for (int i = 1; i <= 30; ++i) file += " 1 " + std::string(static_cast<std::size_t>(i), ' ') + "a\r\n";
  file += " Partie\r\n 2\r\n 1 A\r\n 2 B\r\n";
  TempDir dir;
  dir.WriteFile("T.DAT", file);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  const std::vector<std::string> lines = LinesOf(outcome.stderrBytes);
  ASSERT_EQ(21u, lines.size());
  EXPECT_EQ("T.DAT:4: Warnung: ", lines[0].substr(0, 18));
  EXPECT_EQ("T.DAT:23: Warnung: ", lines[19].substr(0, 19));
  EXPECT_EQ("T.DAT: Hinweis: 10 weitere Warnungen nicht gezeigt.", lines[20]);
}

TEST(DiagnosticsEndToEnd, FileContentsNeverReachTheTerminalRaw) {
  // An escape sequence in a name, and bytes of a file that is no UTF-8.
  const std::string file =
      " Partie 1\r\n 3\r\n 30 \x1b[31mX\r\n 20 \x1b[31mx\r\n 10 \x81\xE1\r\n";
  TempDir dir;
  dir.WriteFile("T.DAT", file);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, outcome.exitCode);
  ExpectWellFormed(outcome.stderrBytes, "T.DAT");
  ExpectSaid({{"T.DAT:4: Warnung: ", "„ \\x1B[31mx“ unterscheidet sich von „ \\x1B[31mX“"}},
             outcome.stderrBytes);
}

TEST(DiagnosticsEndToEnd, EveryReaderFixtureKeepsItsOutputAndExplainsInForm) {
  const std::string kFixtures = std::string(QUIRALEN_FIXTURES) + "/reader";
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    SCOPED_TRACE(entry.path().filename().string());
    TempDir dir;
    dir.WriteFile("T.DAT", ReadAll(entry.path().string()));
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    ExpectWellFormed(outcome.stderrBytes, "T.DAT");
    if (outcome.exitCode == 0) {
      EXPECT_EQ("", outcome.stdoutBytes);
      EXPECT_EQ(std::string::npos, outcome.stderrBytes.find("Fehler"));
      continue;
    }
    char number[4];
    std::snprintf(number, sizeof number, "%03d", outcome.exitCode);
    EXPECT_TRUE(std::regex_match(
        outcome.stdoutBytes,
        std::regex("Runtime error " + std::string(number) + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << outcome.stdoutBytes;
    // An error is explained first, with its number.
    EXPECT_NE(std::string::npos,
              LinesOf(outcome.stderrBytes).at(0).find(": Fehler " + std::string(number) + ": "));
  }
}

}  // namespace
