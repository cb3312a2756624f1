// Runs in a real terminal that end in a fault the system provokes: the
// picture, the message at the cursor, the exit code and the terminal's modes.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "e2e/tmux_screen.h"
#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

const char kPrompt[] = " Basisname der auszuwertenden Datei (ohne .DAT):";

// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

TEST(RobustnessEndToEnd, TooManyOpenFilesWhenOpeningTheResultsFile) {
  TmuxScreen tmux;
  tmux.WriteFile("T.DAT", kSmallRun);
  // Standard input, output and error, and the terminal the program draws
  // on: a fifth file is one too many.
  TmuxStart start;
  start.maxOpenFiles = 4;
  tmux.Run(start);
  ASSERT_TRUE(tmux.WaitForRow(8, " Basisname der auszuwertenden Datei (ohne .DAT):"));
  tmux.Type("T");
  tmux.Press("Enter");
  EXPECT_EQ(4, tmux.WaitForExitCode());
  EXPECT_EQ(RuntimeErrorMessage(4, file_io_site::kAtOpen), tmux.StdoutBytes());
  EXPECT_FALSE(tmux.dir().Exists("T.PAR"));
  EXPECT_EQ(kSmallRun, tmux.dir().ReadFile("T.DAT"));
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
}

// A break while the results file is opened or read ends the run as a break
// does: "^C" at the cursor, exit code 255, no message, the terminal's modes
// as before and no report.
void ExpectBreakEnded(TmuxScreen& tmux) {
  EXPECT_EQ(255, tmux.WaitForExitCode());
  EXPECT_EQ("", tmux.StdoutBytes());
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
  ExpectNoReports(tmux.dir(), "T");
}

// Presses the break key once the program waits for a file's other end.
void BreakWhileWaitingForAFile(TmuxScreen& tmux) {
  int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitsInSystemCall(pid, kWaitForFile));
  tmux.Press("C-c");
}

void StartAndOpen(TmuxScreen& tmux) {
  tmux.Run();
  ASSERT_TRUE(tmux.WaitForRow(8, kPrompt));
  tmux.Type("T");
  tmux.Press("Enter");
}

TEST(RobustnessEndToEnd, BreakWhileTheResultsFileIsOpened) {
  TmuxScreen tmux;
  // A FIFO without a writer: open waits for one.
  ASSERT_EQ(0, ::mkfifo(tmux.dir().File("T.DAT").c_str(), 0644));
  StartAndOpen(tmux);
  ASSERT_NO_FATAL_FAILURE(BreakWhileWaitingForAFile(tmux));
  ExpectBreakEnded(tmux);
  EXPECT_EQ("^C", tmux.Row(9));
  EXPECT_EQ("", tmux.Row(10));
}

TEST(RobustnessEndToEnd, BreakWhileTheResultsFileIsRead) {
  TmuxScreen tmux;
  // A FIFO whose writer, the test, sends the start of a comment line and
  // then nothing more: the read waits for the rest.
  const std::string results = tmux.dir().File("T.DAT");
  ASSERT_EQ(0, ::mkfifo(results.c_str(), 0644));
  int writer = ::open(results.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string start = "* Saison";
  ASSERT_EQ(static_cast<ssize_t>(start.size()), ::write(writer, start.data(), start.size()));
  StartAndOpen(tmux);
  ASSERT_TRUE(tmux.WaitForRow(10, " Einlesen der Partie-Daten:"));
  ASSERT_NO_FATAL_FAILURE(BreakWhileWaitingForAFile(tmux));
  ExpectBreakEnded(tmux);
  EXPECT_EQ(" Einlesen der Partie-Daten: ^C", tmux.Row(10));
  ::close(writer);
}

TEST(RobustnessEndToEnd, BreakWhileASourceWithoutEndIsRead) {
  TmuxScreen tmux;
  // One comment line that keeps coming, a piece every millisecond: the
  // reads never wait long, and the bound is far.
  const std::string results = tmux.dir().File("T.DAT");
  ASSERT_EQ(0, ::mkfifo(results.c_str(), 0644));
  int writer = ::open(results.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  std::atomic<bool> stop{false};
  std::thread source([&] {
    const std::string piece = "*" + std::string(4095, 'x');
    while (!stop) {
      ssize_t ignored = ::write(writer, piece.data(), piece.size());
      (void)ignored;
      ::usleep(1000);
    }
  });
  StartAndOpen(tmux);
  ASSERT_TRUE(tmux.WaitForRow(10, " Einlesen der Partie-Daten:"));
  tmux.Press("C-c");
  ExpectBreakEnded(tmux);
  EXPECT_EQ(" Einlesen der Partie-Daten: ^C", tmux.Row(10));
  stop = true;
  source.join();
  ::close(writer);
}

// A report that is a FIFO whose reader takes nothing: the write waits, and
// a break ends the run there, without waiting again for the blocks still
// to go.
TEST(RobustnessEndToEnd, BreakWhileAReportWaitsForItsReader) {
  TmuxScreen tmux;
  const std::string results = ReadExample("SAISON.DAT");
  tmux.WriteFile("T.DAT", results);
  const std::string report = tmux.dir().File("T.PAR");
  ASSERT_EQ(0, ::mkfifo(report.c_str(), 0644));
  int reader = ::open(report.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  StartAndOpen(tmux);
  ASSERT_TRUE(tmux.WaitForRow(18, " Ausgabe der Liste der Partie-Bewertungen"));
  ASSERT_NO_FATAL_FAILURE(BreakWhileWaitingForAFile(tmux));
  EXPECT_EQ(255, tmux.WaitForExitCode());
  EXPECT_EQ("", tmux.StdoutBytes());
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
  EXPECT_FALSE(tmux.dir().Exists("T.LST"));
  EXPECT_EQ(results, tmux.dir().ReadFile("T.DAT"));
  ::close(reader);
}

// A terminal whose output is stopped (Ctrl-S, or a reader that takes
// nothing more): the program's first picture cannot go out and its write
// waits. The break key, typed on that terminal, ends the run at once with
// 255, the terminal's modes as before. The terminal is one of the test's
// own, the program's controlling terminal; the base name comes from a
// pipe.
TEST(RobustnessEndToEnd, BreakWhileTheTerminalTakesNothing) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, ::grantpt(master));
  ASSERT_EQ(0, ::unlockpt(master));
  const std::string slaveName = ::ptsname(master);
  const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  struct termios before;
  ASSERT_EQ(0, ::tcgetattr(slave, &before));
  ASSERT_NE(0u, before.c_iflag & IXON);
  ASSERT_NE(0u, before.c_lflag & ISIG);
  const char stop = static_cast<char>(before.c_cc[VSTOP]);
  ASSERT_EQ(1, ::write(master, &stop, 1));

  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  dir.WriteFile("keys", "T\r");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    const int terminal = ::open(slaveName.c_str(), O_RDWR);  // the controlling terminal
    const int keys = ::open(dir.File("keys").c_str(), O_RDONLY);
    const int null = ::open("/dev/null", O_WRONLY);
    if (terminal < 0 || keys < 0 || null < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::dup2(keys, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(QUIRALEN_BINARY, QUIRALEN_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const bool waits = WaitsInSystemCall(child, kWaitForFile);
  const char interrupt = static_cast<char>(before.c_cc[VINTR]);
  EXPECT_EQ(1, ::write(master, &interrupt, 1));
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 1000 && ended == 0; ++tries) {
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended == 0) ::usleep(10000);
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  EXPECT_TRUE(waits);
  ASSERT_EQ(child, ended) << "the run did not end after the break";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(255, WEXITSTATUS(status));
  struct termios after;
  ASSERT_EQ(0, ::tcgetattr(slave, &after));
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(0, std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc));
  for (const char* report : {"T.PAR", "T.LST", "T.HTM"}) EXPECT_FALSE(dir.Exists(report));
  ::close(slave);
  ::close(master);
}

// 85 euro signs typed in a UTF-8 terminal are 255 bytes: no room for the
// extension. The file of the base name alone, which a cut name would have
// read and then overwritten with all three reports, stays as it is.
TEST(RobustnessEndToEnd, TypedBaseNameWithoutRoomForTheExtension) {
  TmuxScreen tmux;
  std::string euros;
  for (int i = 0; i < 85; ++i) euros += "\xE2\x82\xAC";
  ASSERT_EQ(255u, euros.size());
  tmux.WriteFile(euros, kSmallRun);
  tmux.Run();
  ASSERT_TRUE(tmux.WaitForRow(8, kPrompt));
  tmux.Type(euros);
  tmux.Press("Enter");
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_EQ(RuntimeErrorMessage(2, text_file_site::kAtLongName), tmux.StdoutBytes());
  EXPECT_EQ(kSmallRun, tmux.dir().ReadFile(euros));
  for (const char* extension : {".DAT", ".PAR", ".LST", ".HTM"}) {
    EXPECT_FALSE(std::filesystem::exists(tmux.dir().File(euros.substr(0, 251) + extension)));
  }
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  EXPECT_TRUE(tmux.EchoOnAfterwards());
}

}  // namespace
