// The console in a real terminal: the banner and the prompt, line editing,
// the runtime error message at the cursor, the user break, and the
// terminal's modes after every way out.
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "e2e/console_picture.h"
#include "e2e/tmux_screen.h"

namespace {

// The banner fills rows 1 to 7 and the prompt row 8, so 17 empty rows complete the 25. Ctrl-C then
// only ends the waiting run, with 255.
TEST(ConsoleEndToEnd, BannerAndPrompt) {
  TmuxScreen tmux;
  RunToPrompt(tmux);
  EXPECT_EQ(kBanner + kPromptRow + "\n" + EmptyRows(17), tmux.Rows(1, 25));
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  ExpectTerminalRestored(tmux);
}

// A results file with nothing but a comment line still makes a complete run with exit code 0.
TEST(ConsoleEndToEnd, CompleteRunKeepsItsLastPicture) {
  TmuxScreen tmux;
  tmux.WriteFile("LEER.DAT", "* ohne Partien\r\n");
  RunToPrompt(tmux);
  tmux.Type("LEER");
  tmux.Press("Enter");
  EXPECT_EQ(0, tmux.WaitForExitCode());
  EXPECT_EQ(" Ausgeben der HTML-Rangliste aller Spieler", tmux.Row(20));
  // The screen's cursor stands behind that message; the shell's prompt
  // follows on a line of its own.
  EXPECT_EQ("", tmux.Row(21));
  EXPECT_EQ(std::make_pair(1, 21), tmux.Cursor());
  EXPECT_EQ("", tmux.StdoutBytes());
  ExpectTerminalRestored(tmux);
}

// Esc empties the line, so "xyz" vanishes; two backspaces cut "abc" to "a", and "bcdefghij" makes
// it "abcdefghij".
TEST(ConsoleEndToEnd, EditingKeysAndALongNameWrappingToRow9) {
  TmuxScreen tmux;
  const std::string name = "abcdefghijklmnopqrstuvwxyz0123456789";
  // A directory of that name cannot be read: error 5 proves the line held
  // exactly the name.
  std::filesystem::create_directory(tmux.dir().File(name + ".DAT"));
  RunToPrompt(tmux);
  tmux.Type("xyz");
  tmux.Press("Escape");
  tmux.Type("abc");
  tmux.Press("BSpace");
  tmux.Press("BSpace");
  tmux.Type("bcdefghij");
  // None of these keys may change the line or move the insertion point, or the letters typed next
  // would not continue it as the full name.
  for (const char* key : {"Left", "Up", "Right", "Down", "Home", "End", "DC", "IC", "PPage",
                          "F1", "F5", "F12"}) {
    tmux.Press(key);
  }
  tmux.Type("klmnopqrstuvwxyz0123456789");
  // The prompt takes 49 of the 80 columns and leaves 31 for the name; the last 5 of its 36
  // characters wrap to row 9.
  ASSERT_TRUE(tmux.WaitForRow(9, "56789"));
  EXPECT_EQ(kPrompt + name.substr(0, 31), tmux.Row(8));
  tmux.Press("Enter");
  EXPECT_EQ(5, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + name.substr(0, 31) + "\n56789\n" + EmptyRows(16),
            tmux.Rows(1, 25));
  EXPECT_TRUE(std::regex_match(tmux.StdoutBytes(), std::regex(ErrorPattern(5) + "\r\n")))
      << tmux.StdoutBytes();
  // Enter moves on from the name's second row, 9, to row 10; the error message goes to the
  // redirected output and moves nothing.
  EXPECT_EQ(std::make_pair(1, 10), tmux.Cursor());
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, MissingResultsFileShowsTheMessageAtTheCursor) {
  TmuxScreen tmux;
  TmuxStart run;
  // With standard output on the terminal, the message lands on row 9 and its line end puts the
  // cursor on row 10.
  run.stdoutToFile = false;
  RunToPrompt(tmux, run);
  tmux.Type("turnier");
  tmux.Press("Enter");
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + "turnier\n", tmux.Rows(1, 8));
  EXPECT_TRUE(std::regex_match(tmux.Row(9), std::regex(ErrorPattern(2)))) << tmux.Rows(1, 25);
  EXPECT_EQ(EmptyRows(16), tmux.Rows(10, 25));
  EXPECT_EQ(std::make_pair(1, 10), tmux.Cursor());
  ExpectTerminalRestored(tmux);
}

// The same input as above with standard output in a file: row 9 stays empty and the cursor waits
// there.
TEST(ConsoleEndToEnd, RedirectedMessageLeavesThePictureAlone) {
  TmuxScreen tmux;
  RunToPrompt(tmux);
  tmux.Type("turnier");
  tmux.Press("Enter");
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + "turnier\n" + EmptyRows(17), tmux.Rows(1, 25));
  EXPECT_TRUE(std::regex_match(tmux.StdoutBytes(), std::regex(ErrorPattern(2) + "\r\n")))
      << tmux.StdoutBytes();
  EXPECT_EQ(std::make_pair(1, 9), tmux.Cursor());
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, BreakAtThePrompt) {
  TmuxScreen tmux;
  RunToPrompt(tmux);
  tmux.Type("tur");
  // The echo must be on the screen before the break is sent, since the picture below expects "tur"
  // in front of "^C".
  ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "tur"));
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + "tur^C\n" + EmptyRows(17), tmux.Rows(1, 25));
  EXPECT_EQ(std::make_pair(1, 9), tmux.Cursor());
  EXPECT_EQ("", tmux.StdoutBytes());
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, PipedBaseNameIsEchoedOnTheScreen) {
  TmuxScreen tmux;
  TmuxStart run;
  run.stdinText = "turnier\r";
  run.stdoutToFile = false;
  // Started without waiting for the bare prompt: the piped name may already stand behind it when
  // the row is looked at.
  tmux.Run(run);
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + "turnier\n", tmux.Rows(1, 8));
  EXPECT_TRUE(std::regex_match(tmux.Row(9), std::regex(ErrorPattern(2)))) << tmux.Rows(1, 25);
  ExpectTerminalRestored(tmux);
}

// A typed character that does not take exactly one cell (a wide one, a
// spacing vowel sign, a combining accent) is shown as "?", so that the
// characters after it keep their columns; the line holds it all the same.
TEST(ConsoleEndToEnd, TypedCharactersOfOtherWidthsShowAsQuestionMarks) {
  TmuxScreen tmux;
  RunToPrompt(tmux);
  tmux.Type("a\u738B\u093E\u0301b\u00FC");
  ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "a???b\u00FC"));
  EXPECT_EQ(std::make_pair(56, 8), tmux.Cursor());
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, LocaleWithoutTheUmlautShowsAQuestionMark) {
  TmuxScreen tmux;
  TmuxStart run;
  run.locale = "C";
  RunToPrompt(tmux, run);
  // The question mark takes one column like the umlaut, so the 27 blanks and the closing "#" stay
  // in place.
  EXPECT_EQ(" # QUIRALEN/PC  (Ranglisten f?r Mehrpersonenspiele)" + std::string(27, ' ') + "#",
            tmux.Row(3));
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  ExpectTerminalRestored(tmux);
}

}  // namespace
