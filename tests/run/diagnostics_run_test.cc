// Whole runs in one process, on a fake file system: the explanations of
// faults that a real disk does not give on demand, and of limits that are
// quicker to reach here.
#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "console/console.h"
#include "run/run_sequence.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/test_files.h"

namespace {

// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

struct Ran {
  int exitCode;
  std::string said;
};

Ran RunWith(FakeFileSystem& files, const std::string& results) {
  files.Put("T.DAT", results);
  FakeTerminal keys = FakeTerminal::Typing("T\r");
  Console console(keys);
  SetConsole(&console);
  std::string message;
  Evaluation run;
  Ran ran{RunProgram(run, &message), TheDiagnostics().Render()};
  SetConsole(nullptr);
  return ran;
}

TEST(DiagnosticsOfARun, ReportFaultsNameTheReportAndTheReason) {
  struct Case {
    const char* what;
    // Serves twice: as the error the fake raises and as the exit code the run must return.
    int number;
    bool onCreate;
    const char* said;
  };
  const Case kCases[] = {
      {"a device not ready", 152, false,
       "T.PAR: Fehler 152: Die Datei kann nicht geschrieben werden. Das Laufwerk ist nicht bereit.\n"},
      {"a write fault", 160, false,
       "T.PAR: Fehler 160: Die Datei kann nicht geschrieben werden. Ein Schreibfehler des Geräts.\n"},
      {"a full disk", 101, false,
       "T.PAR: Fehler 101: Die Datei kann nicht geschrieben werden. Der Datenträger ist voll "
       "oder die Datei darf nicht weiter wachsen.\n"},
      {"too many open files", 4, true,
       "T.LST: Fehler 004: Die Datei kann nicht angelegt werden. Es sind zu viele Dateien "
       "geöffnet.\n"},
      {"access denied", 5, true,
       "T.LST: Fehler 005: Die Datei kann nicht angelegt werden. Der Zugriff wurde verweigert.\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Injected failures stay in a fake for its whole life, so each case gets a new one.
    FakeFileSystem files;
    if (c.onCreate) {
      files.FailCreate("T.LST", c.number);
    } else {
      // Creating the file and its first 100 bytes succeed, so the fault falls in the middle of
      // writing a report.
      files.FailWritesAfter(100, c.number);
    }
    Ran ran = RunWith(files, kSmallRun);
    EXPECT_EQ(c.number, ran.exitCode);
    EXPECT_EQ(c.said, ran.said);
  }
}

TEST(DiagnosticsOfARun, AFullNamePoolNamesItsLine) {
  // 1200 names of 50 characters fill the pool; the 1201st does not fit.
  auto name = [](int i) {
    // Dots fill each name to exactly 50 characters: " Spieler 1" has 10 and gets 40. They also end
    // the number, which keeps names 1 and 10 distinct.
    std::string text = " Spieler " + std::to_string(i);
    return text + std::string(50 - text.size(), '.');
  };
  std::string results;
  // The numbers run from 1 to 1200 without a repeat (the last game gives 1101 to 1200), so each
  // result line brings a new name.
  for (int game = 0; game < 12; ++game) {
    results += " Partie\r\n 100\r\n";
    for (int i = 1; i <= 100; ++i) results += " 1" + name(game * 100 + i) + "\r\n";
  }
  results += " Partie\r\n 2\r\n 1" + name(1201) + "\r\n 2 B\r\n";
  FakeFileSystem files;
  Ran ran = RunWith(files, results);
  EXPECT_EQ(201, ran.exitCode);
  // Twelve games of 102 lines, then the title and count of the 13th.
  EXPECT_EQ(0u, ran.said.find("T.DAT:1227: Fehler 201: Der Speicher für Spielernamen (60000 "
                              "Zeichen) ist voll (in der Partie 13 „Partie“ (Zeile 1225)).\n"))
      << ran.said;
}

TEST(DiagnosticsOfARun, EachRunStartsWithoutTheLastOnesDiagnostics) {
  FakeFileSystem first;
  EXPECT_NE("", RunWith(first, " Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n").said);
  FakeFileSystem second;
  // RunWith does not reset the diagnostics itself, so an empty text here shows that the run
  // dropped those of the faulty first one.
  Ran ran = RunWith(second, kSmallRun);
  EXPECT_EQ(0, ran.exitCode);
  EXPECT_EQ("", ran.said);
}

}  // namespace
