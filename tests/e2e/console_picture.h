// The picture of the console in a real terminal, as the end-to-end tests in
// tmux expect it, and the checks they share.
#ifndef QUIRALEN_TESTS_E2E_CONSOLE_PICTURE_H_
#define QUIRALEN_TESTS_E2E_CONSOLE_PICTURE_H_

#include <string>

#include <gtest/gtest.h>

#include "e2e/tmux_screen.h"

inline const std::string kRule = " " + std::string(78, '#');
inline const std::string kBanner = "\n" + kRule + "\n" +
                                   " # QUIRALEN/PC  (Ranglisten für Mehrpersonenspiele)" +
                                   std::string(27, ' ') + "#\n" + " # Version 1.18" +
                                   std::string(44, ' ') + "[2002-12-31 14:46] #\n" + kRule +
                                   "\n\n\n";
// Message 1 with its trailing blank; the typed name follows from column 50.
inline const std::string kPrompt = " Basisname der auszuwertenden Datei (ohne .DAT): ";
inline const std::string kPromptRow = kPrompt.substr(0, kPrompt.size() - 1);

inline std::string EmptyRows(int count) { return std::string(count, '\n'); }

/// The terminal's modes after the run are those before it, echo on.
inline void ExpectTerminalRestored(TmuxScreen& tmux) {
  EXPECT_NE("", tmux.ModesBefore());
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
}

/// Starts the program and waits for the prompt, the cursor behind it.
inline void RunToPrompt(TmuxScreen& tmux, const TmuxStart& run = {}) {
  tmux.Run(run);
  ASSERT_TRUE(tmux.WaitForRow(8, kPromptRow));
  ASSERT_TRUE(tmux.WaitForCursor(50, 8));
}

#endif  // QUIRALEN_TESTS_E2E_CONSOLE_PICTURE_H_
