// Names of a UTF-8 results file, end to end: no character lost to NFC, no
// name whose marks take the run quadratic time, names that differ only in
// case found by Unicode's caseless matching, and no name that turns the rest
// of its line around, in the text reports or on the terminal.
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"

namespace {

constexpr int kHangMs = 30000;

std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string Without(std::string text, const std::string& part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

// The two games of the small example with B and C named anew: A, B, C
// on lines 3 to 5, B and C again on lines 8 and 9.
std::string TwoGames(const std::string& b, const std::string& c) {
  return " Partie 1\r\n 3\r\n 30 A\r\n 20 " + b + "\r\n 10 " + c + "\r\n Partie 2\r\n 2\r\n 25 " + b +
         "\r\n 15 " + c + "\r\n";
}

// One name of 100,000 marks of class 230 followed by 100,000 of class 220
// (600 KB): ordered by class in linear time, the run ends at once.
TEST(Utf8Names, LongRunOfMarksIsNormalizedWithoutQuadraticTime) {
  TempDir dir;
  dir.WriteFile("T.DAT", TwoGames("a" + Repeated("\u0301", 100000) + Repeated("\u0323", 100000), "C"));
  PipedRun run(dir.path(), "T\r");
  const RunOutcome outcome = run.Wait(kHangMs);
  ASSERT_EQ(0, outcome.exitCode) << outcome.stderrBytes;
  // The dot below joins the a; the name's first 50 characters are the
  // blank, that letter and 48 of the class-220 marks that come first.
  const std::string name = " \u1EA1" + Repeated("\u0323", 48);
  EXPECT_NE(std::string::npos, dir.ReadFile("T.LST").find(name + "...")) << "ranking list";
}

// U+AC00 U+11A7: the jamo is no trailing consonant and stays, so "가ᆧ" and
// "가" are two players, not one named twice in a game.
TEST(Utf8Names, HangulSyllableKeepsTheJamoAfterIt) {
  ReportsRun run = RunOnResults(TwoGames("\uAC00\u11A7", "\uAC00"));
  ASSERT_EQ(0, run.outcome.exitCode);
  EXPECT_EQ("", run.outcome.stderrBytes);
  EXPECT_NE(std::string::npos, run.lst.find(") \uAC00\u11A7."));
  EXPECT_NE(std::string::npos, run.lst.find(") \uAC00."));
}

// "ᾳ̈" and "Α̈Ι" match under canonical caseless matching: the iota
// subscript folds to a letter of its own, after the diaeresis.
TEST(Utf8Names, CaseWarningSeesCanonicalCaselessMatches) {
  ReportsRun run = RunOnResults(TwoGames("\u1FB3\u0308", "\u0391\u0308\u0399"));
  ASSERT_EQ(0, run.outcome.exitCode);
  EXPECT_EQ("T.DAT:5: Warnung: Der Name \u201E \u0391\u0308\u0399\u201C unterscheidet sich von "
            "\u201E \u1FB3\u0308\u201C (Zeile 4) nur in Gro\u00DF-/Kleinschreibung, Leerzeichen "
            "oder Tabulatoren; beide gelten als verschiedene Spieler.\n",
            run.outcome.stderrBytes);
}

// A name that opens an override, an embedding or an isolate and leaves it
// open gets it closed at its end in .LST and .PAR, taking no column: the
// reports are those of the same names without these characters, plus the
// closing ones. The page, already safe, keeps them as numbers.
TEST(Utf8Names, TextReportsCloseWhatANameLeavesOpen) {
  const std::string kRlo = "\u202E", kRle = "\u202B", kRli = "\u2067";
  const std::string kPdf = "\u202C", kPdi = "\u2069";
  ReportsRun run = RunOnResults(TwoGames(kRle + kRli + "B\u00E4r", kRlo + "Cem" + kPdf) +
                                " Partie 3\r\n 2\r\n 3 " + kRlo + "Anna\r\n 1 A\r\n");
  ReportsRun plain = RunOnResults(TwoGames("B\u00E4r", "Cem") + " Partie 3\r\n 2\r\n 3 Anna\r\n 1 A\r\n");
  ASSERT_EQ(0, run.outcome.exitCode);
  ASSERT_EQ(0, plain.outcome.exitCode);
  for (const std::string* report : {&run.lst, &run.par}) {
    EXPECT_NE(std::string::npos, report->find(" " + kRlo + "Anna" + kPdf + "."));
    EXPECT_NE(std::string::npos, report->find(" " + kRle + kRli + "B\u00E4r" + kPdi + kPdf + "."));
    EXPECT_NE(std::string::npos, report->find(" " + kRlo + "Cem" + kPdf + "."));
    EXPECT_EQ(std::string::npos, report->find(kPdf + kPdf));
  }
  for (const std::string& mark : {kRlo, kRle, kRli, kPdf, kPdi}) {
    run.lst = Without(run.lst, mark);
    run.par = Without(run.par, mark);
  }
  EXPECT_EQ(plain.lst, run.lst);
  EXPECT_EQ(plain.par, run.par);
  EXPECT_NE(std::string::npos, run.htm.find("&#8238;Anna<"));
}

// The marks that set a direction are shown as bytes on standard error, as
// the embeddings and overrides are.
TEST(Utf8Names, DiagnosticsEscapeTheDirectionMarks) {
  ReportsRun right = RunOnResults(TwoGames("\u200FAnna", "\u200Fanna"));
  ReportsRun arabic = RunOnResults(TwoGames("\u061C\u200Eb", "\u061C\u200EB"));
  ASSERT_EQ(0, right.outcome.exitCode);
  ASSERT_EQ(0, arabic.outcome.exitCode);
  const std::string said = right.outcome.stderrBytes + arabic.outcome.stderrBytes;
  EXPECT_NE(std::string::npos, said.find("\u201E \\xE2\\x80\\x8Fanna\u201C")) << said;
  EXPECT_NE(std::string::npos, said.find("\u201E \\xD8\\x9C\\xE2\\x80\\x8EB\u201C")) << said;
  for (const char* mark : {"\u200E", "\u200F", "\u061C"}) {
    EXPECT_EQ(std::string::npos, said.find(mark)) << said;
  }
}

}  // namespace
