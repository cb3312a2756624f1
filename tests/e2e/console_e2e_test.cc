// The console in a real terminal: the banner and the prompt, line editing,
// the runtime error message at the cursor, the user break, and the
// terminal's modes after every way out.
#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "e2e/tmux_screen.h"

namespace {

const std::string kRule = " " + std::string(78, '#');
const std::string kBanner = "\n" + kRule + "\n" +
                            " # QUIRALEN/PC  (Ranglisten für Mehrpersonenspiele)" +
                            std::string(27, ' ') + "#\n" + " # Version 1.18" +
                            std::string(44, ' ') + "[2002-12-31 14:46] #\n" + kRule + "\n\n\n";
// Message 1 with its trailing blank; the typed name follows from column 50.
const std::string kPrompt = " Basisname der auszuwertenden Datei (ohne .DAT): ";
const std::string kPromptRow = kPrompt.substr(0, kPrompt.size() - 1);
const char kErrorMessage[] = "Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.";

std::string ErrorPattern(int number) {
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, kErrorMessage, number);
  return pattern;
}

std::string EmptyRows(int count) { return std::string(count, '\n'); }

void ExpectTerminalRestored(TmuxScreen& tmux) {
  EXPECT_NE("", tmux.ModesBefore());
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
}

// Starts the program and waits for the prompt, the cursor behind it.
void RunToPrompt(TmuxScreen& tmux, const TmuxStart& run = {}) {
  tmux.Run(run);
  ASSERT_TRUE(tmux.WaitForRow(8, kPromptRow));
  ASSERT_TRUE(tmux.WaitForCursor(50, 8));
}

TEST(ConsoleEndToEnd, BannerAndPrompt) {
  TmuxScreen tmux;
  RunToPrompt(tmux);
  EXPECT_EQ(kBanner + kPromptRow + "\n" + EmptyRows(17), tmux.Rows(1, 25));
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, CompleteRunKeepsItsLastPicture) {
  TmuxScreen tmux;
  tmux.WriteFile("LEER.DAT", "* ohne Partien\r\n");
  RunToPrompt(tmux);
  tmux.Type("LEER");
  tmux.Press("Enter");
  EXPECT_EQ(0, tmux.WaitForExitCode());
  EXPECT_EQ(" Ausgeben der HTML-Rangliste aller Spieler", tmux.Row(20));
  EXPECT_EQ(std::make_pair(43, 20), tmux.Cursor());
  EXPECT_EQ("", tmux.StdoutBytes());
  ExpectTerminalRestored(tmux);
}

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
  for (const char* key : {"Left", "Up", "Right", "Down", "Home", "End", "DC", "IC", "PPage",
                          "F1", "F5", "F12"}) {
    tmux.Press(key);
  }
  tmux.Type("klmnopqrstuvwxyz0123456789");
  ASSERT_TRUE(tmux.WaitForRow(9, "56789"));
  EXPECT_EQ(kPrompt + name.substr(0, 31), tmux.Row(8));
  tmux.Press("Enter");
  EXPECT_EQ(5, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + name.substr(0, 31) + "\n56789\n" + EmptyRows(16),
            tmux.Rows(1, 25));
  EXPECT_TRUE(std::regex_match(tmux.StdoutBytes(), std::regex(ErrorPattern(5) + "\r\n")))
      << tmux.StdoutBytes();
  EXPECT_EQ(std::make_pair(1, 10), tmux.Cursor());
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, MissingResultsFileShowsTheMessageAtTheCursor) {
  TmuxScreen tmux;
  TmuxStart run;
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
  tmux.Run(run);
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_EQ(kBanner + kPrompt + "turnier\n", tmux.Rows(1, 8));
  EXPECT_TRUE(std::regex_match(tmux.Row(9), std::regex(ErrorPattern(2)))) << tmux.Rows(1, 25);
  ExpectTerminalRestored(tmux);
}

TEST(ConsoleEndToEnd, FatalSignalsRestoreTheModes) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TmuxScreen tmux;
    RunToPrompt(tmux);
    int pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(0, ::kill(pid, signal));
    EXPECT_EQ(128 + signal, tmux.WaitForExitCode());
    ExpectTerminalRestored(tmux);
  }
}

TEST(ConsoleEndToEnd, LocaleWithoutTheUmlautShowsAQuestionMark) {
  TmuxScreen tmux;
  TmuxStart run;
  run.locale = "C";
  RunToPrompt(tmux, run);
  EXPECT_EQ(" # QUIRALEN/PC  (Ranglisten f?r Mehrpersonenspiele)" + std::string(27, ' ') + "#",
            tmux.Row(3));
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  ExpectTerminalRestored(tmux);
}

}  // namespace
