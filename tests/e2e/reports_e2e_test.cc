// The three reports of real runs, base name piped in: the small tournament's
// figures, a tournament without games, and reports the disk will not take.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "e2e/tmux_screen.h"
#include "support/piped_run.h"
#include "support/report_heads.h"
#include "support/test_files.h"
#include "support/xhtml_validation.h"

namespace {

// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

TEST(Reports, OfTheSmallRun) {
  const ReportsRun reports = RunOnResults(kSmallRun);
  EXPECT_EQ(0, reports.outcome.exitCode);
  EXPECT_EQ("", reports.outcome.stdoutBytes);

  // In a row the second figure is the sum divided by the number of games, and the last is that
  // average times the factor behind the slash: for B 2.0020 / 2 = 1.0010, times 0.750 gives
  // 0.7507. The last column decides the order, so A stands above B despite B's larger sum. It
  // comes from unrounded values: 1.3446 * 0.600, worked out from the print, would round to 0.8068.
  EXPECT_EQ(std::string(kRankingListHead) +
                "   1.) A..............................    1.3446   1.3446    1 / 0.600   0.8067\r\n"
                "   2.) B..............................    2.0020   1.0010    2 / 0.750   0.7507\r\n"
                "   3.) C..............................    1.4065   0.7033    2 / 0.750   0.5274\r\n",
            reports.lst);

  // The names lose their leading blank in the page only.
  EXPECT_EQ(std::string(kHtmlRankingListHead) +
                " <tr><td>1.</td><td class=\"name\">A</td><td>1.3446</td><td>1.3446</td>"
                "<td>1 / 0.600</td><td>0.8067</td></tr>\r\n"
                " <tr><td>2.</td><td class=\"name\">B</td><td>2.0020</td><td>1.0010</td>"
                "<td>2 / 0.750</td><td>0.7507</td></tr>\r\n"
                " <tr><td>3.</td><td class=\"name\">C</td><td>1.4065</td><td>0.7033</td>"
                "<td>2 / 0.750</td><td>0.5274</td></tr>\r\n" +
                kHtmlRankingListTail,
            reports.htm);
  EXPECT_EQ("", XhtmlValidationErrors(reports.htm));

  // Both games have the reference value 20.0, and the local value is the points divided by it: 30
  // / 20 = 150.0 %. The text stops after that column, so the last two columns of the row are not
  // compared.
  const std::string game1 =
      "\r\n"
      "       Partie 1\r\n"
      "       Partieniveau:             106.9 %\r\n"
      "       Referenzwert:              20.0\r\n"
      "       Relativer Spielwert:      100.0 %\r\n"
      "\r\n"
      "                                       Punkte  lok.Wert  subj.Niveau  RL-Punkte\r\n"
      "  1.)  A..............................     30   150.0 %";
  const std::string game2 =
      "\r\n"
      "       Partie 2\r\n"
      "       Partieniveau:              89.6 %\r\n"
      "       Referenzwert:              20.0\r\n"
      "       Relativer Spielwert:      100.0 %\r\n"
      "\r\n"
      "                                       Punkte  lok.Wert  subj.Niveau  RL-Punkte\r\n"
      "  1.)  B..............................     25   125.0 %";
  ASSERT_EQ(0u, reports.par.find(std::string(kGameEvaluationHead) + game1)) << reports.par;
  // game2 begins with a CR LF of its own, so three in a row are looked for: the end of game 1's
  // last result line, the empty line that closes its block and the one that opens the next.
  std::size_t second = reports.par.find("\r\n\r\n" + game2);
  ASSERT_NE(std::string::npos, second) << reports.par;
  EXPECT_NE(std::string::npos, reports.par.find("  3.)  C..............................     10    50.0 %"));
  EXPECT_NE(std::string::npos, reports.par.find("  2.)  C..............................     15    75.0 %"));
  // The head of 44 bytes, each block 228 bytes and 80 for every result line
  // of 78 characters.
  EXPECT_EQ(44u + (228 + 3 * 80) + (228 + 2 * 80), reports.par.size());
  // The end of the last result line, then the empty line that closes a block and is counted in its
  // 228 bytes.
  EXPECT_EQ("\r\n\r\n", reports.par.substr(reports.par.size() - 4));
}

// A file of comment lines alone is a valid tournament: the run succeeds and still writes the three
// reports, reduced to their fixed text. The page needs its tail too, to stay valid XHTML.
TEST(Reports, WithoutAnyGame) {
  const ReportsRun reports = RunOnResults("* nur ein Kommentar\r\n");
  EXPECT_EQ(0, reports.outcome.exitCode);
  EXPECT_EQ("", reports.outcome.stdoutBytes);
  EXPECT_EQ(kGameEvaluationHead, reports.par);
  EXPECT_EQ(kRankingListHead, reports.lst);
  EXPECT_EQ(std::string(kHtmlRankingListHead) + kHtmlRankingListTail, reports.htm);
  EXPECT_EQ("", XhtmlValidationErrors(reports.htm));
}

// The screen after a complete run, row for row, the cursor behind the last
// message.
TEST(Reports, TheFinalPictureOfTheSmallRun) {
  TmuxScreen tmux;
  tmux.WriteFile("T.DAT", kSmallRun);
  tmux.Run();
  const std::string prompt = " Basisname der auszuwertenden Datei (ohne .DAT): ";
  // The prompt has 49 characters, its last blank included, so the cursor waits for the name in
  // column 50 of row 8.
  ASSERT_TRUE(tmux.WaitForCursor(50, 8));
  tmux.Type("T");
  tmux.Press("Enter");
  EXPECT_EQ(0, tmux.WaitForExitCode());

  const std::string rule = " " + std::string(78, '#');
  // Element i is row i + 1 of the terminal. The framed rows have to be as wide as the rule, 79
  // columns, and their padding counts characters, not bytes, with the umlaut as one: 51 + 27 + 1 =
  // 79.
  const std::string expected[] = {
      "",
      rule,
      " # QUIRALEN/PC  (Ranglisten f\u00fcr Mehrpersonenspiele)" + std::string(27, ' ') + "#",
      " # Version 1.18" + std::string(44, ' ') + "[2002-12-31 14:46] #",
      rule,
      "",
      "",
      prompt + "T",
      "",
      " Einlesen der Partie-Daten:   Daten von    2 Partien eingelesen    Spieler: 2",
      " Berechnung der Referenzwerte f\u00fcr alle Partien",
      " Berechnung der relativen Partie-Ergebnisse aller Spieler",
      "",
      " Iteration unter Verwendung der Partie-Niveaus:",
      std::string(19, ' ') + "Durchgang Nr. 24",
      std::string(19, ' ') + "Abweichung vom Fixpunkt:    0.00000001",
      "",
      " Ausgabe der Liste der Partie-Bewertungen",
      " Sortieren der Rangliste aller Spieler",
      " Ausgeben der HTML-Rangliste aller Spieler",
  };
  std::string picture;
  for (const std::string& row : expected) picture += row + "\n";
  EXPECT_EQ(picture, tmux.Rows(1, 20));
  // The shell's prompt goes below the picture, on a line of its own.
  EXPECT_EQ(std::make_pair(1, 21), tmux.Cursor());
  EXPECT_EQ("", tmux.StdoutBytes());
}

}  // namespace
