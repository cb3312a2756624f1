// The program among the rest of the system, in a real terminal: signals
// that end it, stop it or are ignored, writes that fail instead of killing
// it, keys typed during the run, the end of the run on a fresh line, a break
// during a long computation, and windows smaller than the screen.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/console_picture.h"
#include "e2e/tmux_screen.h"
#include "support/test_files.h"

namespace {

const std::string kEmptyFile = "* ohne Partien\r\n";
// The larger example; its game evaluation has 67300 bytes.
std::string Season() { return ReadExample("SAISON.DAT"); }

std::string NonConverging() { return ReadFixture("rating/nonconverging.DAT"); }

// 2000 games of four players, 5000 players in all, whose strengths swing
// like those of the small non-converging file: the iteration runs its 32767
// cycles for a few seconds.
std::string LongNonConverging() {
  std::string text = "* lange Iteration ohne Fixpunkt\r\n";
  for (int game = 0; game < 2000; ++game) {
    text += " Partie " + std::to_string(game + 1) + "\r\n 4\r\n";
    for (int k = 0; k < 4; ++k) {
      text += k % 2 == 0 ? " 3 P" : " -1 P";
      text += std::to_string((game * 4 + k) % 5000) + "\r\n";
    }
  }
  return text;
}

// Polls until the condition holds; false after 5 s.
bool PollFor(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// True once the process is stopped.
bool WaitUntilStopped(int pid) {
  return PollFor([&] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
  });
}

// What "stty" shows of the pane's terminal while the program runs.
std::string PaneModes(TmuxScreen& tmux, const char* option) {
  return RunCommand({"stty", option, "-F", tmux.PaneTty()}).output;
}

bool EchoOn(const std::string& modes) {
  return std::regex_search(modes, std::regex("(^|\\s)echo(\\s|;|$)"));
}

// The bytes waiting in the pane's terminal for a reader.
int KeysWaiting(TmuxScreen& tmux) {
  int fd = ::open(tmux.PaneTty().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int count = -1;
  if (::ioctl(fd, FIONREAD, &count) != 0) count = -1;
  ::close(fd);
  return count;
}

// Writes bytes onto the pane's picture, as another program would.
void Scribble(TmuxScreen& tmux, const std::string& bytes) {
  int fd = ::open(tmux.PaneTty().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(fd, bytes.data(), bytes.size()));
  ::close(fd);
}

// Each row of the picture cut after `columns` characters (not bytes).
std::string CutRows(const std::string& rows, std::size_t columns) {
  std::stringstream lines(rows);
  std::string row;
  std::string cut;
  while (std::getline(lines, row)) {
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < row.size() && characters < columns) {
      ++end;
      while (end < row.size() && (static_cast<unsigned char>(row[end]) & 0xC0) == 0x80) ++end;
      ++characters;
    }
    row.resize(end);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    cut += row + "\n";
  }
  return cut;
}

// Each signal whose default is to end the program, sent at the prompt: the
// program ends as that signal ends it, says nothing, and leaves the modes
// as they were.
TEST(TerminalEndToEnd, EveryFatalSignalRestoresTheModes) {
  struct Case {
    const char* what;
    int signal;
  };
  const Case kCases[] = {
      {"SIGTERM", SIGTERM},     {"SIGHUP", SIGHUP},       {"SIGQUIT", SIGQUIT},
      {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM},
      {"SIGXCPU", SIGXCPU},     {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
      {"SIGIO", SIGIO},         {"SIGRTMIN+1", SIGRTMIN + 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TmuxScreen tmux;
    RunToPrompt(tmux);
    int pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(0, ::kill(pid, c.signal));
    EXPECT_EQ(128 + c.signal, tmux.WaitForExitCode());
    EXPECT_EQ("", tmux.StdoutBytes());
    ExpectTerminalRestored(tmux);
  }
}

TEST(TerminalEndToEnd, SignalsIgnoredAtStartStayIgnored) {
  TmuxScreen tmux;
  tmux.WriteFile("LEER.DAT", kEmptyFile);
  TmuxStart run;
  run.prelude = "trap '' HUP USR1 TERM";  // as nohup does for SIGHUP
  RunToPrompt(tmux, run);
  int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  for (int signal : {SIGHUP, SIGUSR1, SIGTERM}) ASSERT_EQ(0, ::kill(pid, signal));
  tmux.Type("LEER");
  tmux.Press("Enter");
  EXPECT_EQ(0, tmux.WaitForExitCode());
  EXPECT_EQ(" Ausgeben der HTML-Rangliste aller Spieler", tmux.Row(20));
  ExpectTerminalRestored(tmux);
}

TEST(TerminalEndToEnd, FileSizeLimitEndsWithTheDiskWriteError) {
  TmuxScreen tmux;
  tmux.WriteFile("S.DAT", Season());
  TmuxStart run;
  run.prelude = "ulimit -f 2";  // 1 KiB or 2 KiB, whatever the shell's unit
  RunToPrompt(tmux, run);
  tmux.Type("S");
  tmux.Press("Enter");
  EXPECT_EQ(101, tmux.WaitForExitCode());
  EXPECT_TRUE(std::regex_match(tmux.StdoutBytes(), std::regex(ErrorPattern(101) + "\r\n")))
      << tmux.StdoutBytes();
  // The report holds the whole blocks up to the limit; the others were
  // never begun.
  const std::size_t size = tmux.dir().ReadFile("S.PAR").size();
  EXPECT_TRUE(size == 1024 || size == 2048) << size;
  EXPECT_FALSE(tmux.dir().Exists("S.LST"));
  EXPECT_FALSE(tmux.dir().Exists("S.HTM"));
  ExpectTerminalRestored(tmux);
}

TEST(TerminalEndToEnd, ReportPipeWhoseReaderGoesAwayEndsWithADeviceError) {
  TmuxScreen tmux;
  tmux.WriteFile("S.DAT", Season());
  const std::string fifo = tmux.dir().File("S.PAR");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  // The reader is there before the program opens the report, and takes in
  // less than the report's 67300 bytes before it goes away: with a pipe of
  // one page the program is still writing then.
  // (Not inherited by the tmux server, which would keep it open.)
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  RunToPrompt(tmux);
  tmux.Type("S");
  tmux.Press("Enter");
  char bytes[128];
  ASSERT_TRUE(PollFor([&] { return ::read(reader, bytes, sizeof bytes) > 0; }));
  ::close(reader);
  EXPECT_EQ(162, tmux.WaitForExitCode());
  EXPECT_TRUE(std::regex_match(tmux.StdoutBytes(), std::regex(ErrorPattern(162) + "\r\n")))
      << tmux.StdoutBytes();
  EXPECT_FALSE(tmux.dir().Exists("S.LST"));
  ExpectTerminalRestored(tmux);
}

// Keys typed after the base name, while the run is stopped so that they
// surely arrive before it goes on: none of them is left for the shell, in
// every way the run ends.
TEST(TerminalEndToEnd, KeysTypedDuringTheRunAreDiscarded) {
  struct Case {
    const char* what;
    std::string name;  // typed with Enter before the other keys
    int signal;        // sent while stopped, 0 for none
    int exitCode;
  };
  const Case kCases[] = {
      {"complete run", "LEER", 0, 0},
      {"runtime error while reading", "fehlt", 0, 2},
      {"runtime error in the iteration", "N", 0, 215},
      {"fatal signal", "", SIGTERM, 128 + SIGTERM},
      {"break", "", SIGINT, 255},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TmuxScreen tmux;
    tmux.WriteFile("LEER.DAT", kEmptyFile);
    tmux.WriteFile("N.DAT", NonConverging());
    RunToPrompt(tmux);
    int pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(0, ::kill(pid, SIGSTOP));
    ASSERT_TRUE(WaitUntilStopped(pid));
    std::size_t typed = 0;
    if (!c.name.empty()) {
      tmux.Type(c.name);
      tmux.Press("Enter");
      typed += c.name.size() + 1;
    }
    tmux.Type("xyz");
    tmux.Press("Enter");
    typed += 4;
    ASSERT_TRUE(PollFor([&] { return KeysWaiting(tmux) == static_cast<int>(typed); }));
    if (c.signal != 0) {
      ASSERT_EQ(0, ::kill(pid, c.signal));
    }
    ASSERT_EQ(0, ::kill(pid, SIGCONT));
    EXPECT_EQ(c.exitCode, tmux.WaitForExitCode());
    EXPECT_EQ("", tmux.KeysLeftOver());
    ExpectTerminalRestored(tmux);
  }
}

// The shell's prompt after the run starts on a line of its own, below the
// picture; a runtime error message on the screen brings its own line end.
TEST(TerminalEndToEnd, RunEndsOnAFreshLine) {
  struct Case {
    const char* what;
    bool stdoutToFile;
    int exitCode;
    std::pair<int, int> cursor;
  };
  const Case kCases[] = {
      // Row 16 ends at column 57; the message goes on from column 58 and
      // wraps to row 17.
      {"message on the screen", false, 215, {1, 18}},
      {"message to a file", true, 215, {1, 17}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TmuxScreen tmux;
    tmux.WriteFile("N.DAT", NonConverging());
    TmuxStart run;
    run.stdoutToFile = c.stdoutToFile;
    RunToPrompt(tmux, run);
    tmux.Type("N");
    tmux.Press("Enter");
    EXPECT_EQ(c.exitCode, tmux.WaitForExitCode());
    const std::string deviation = std::string(19, ' ') + "Abweichung vom Fixpunkt:   40.00000000";
    if (c.stdoutToFile) {
      EXPECT_EQ(deviation + "\n\n", tmux.Rows(16, 17));
    } else {
      EXPECT_TRUE(std::regex_match(tmux.Rows(16, 17), std::regex(deviation + "Runtime error 215 at "
                                                                  "[0-9A-F:]+\n[0-9A-F:]+\\.\n")))
          << tmux.Rows(16, 17);
    }
    EXPECT_EQ(c.cursor, tmux.Cursor());
    ExpectTerminalRestored(tmux);
  }
}

TEST(TerminalEndToEnd, BreakDuringALongComputation) {
  TmuxScreen tmux;
  tmux.WriteFile("L.DAT", LongNonConverging());
  RunToPrompt(tmux);
  tmux.Type("L");
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForRow(14, " Iteration unter Verwendung der Partie-Niveaus:"));
  tmux.Type("xyz");
  tmux.Press("Enter");
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  // The break takes effect at the next progress message: "^C" stands behind
  // a pass number or behind the text of a deviation, over its last number.
  const std::string cycles = tmux.Row(15);
  const std::string deviation = tmux.Row(16);
  EXPECT_TRUE(std::regex_match(cycles, std::regex(" {19}Durchgang Nr\\. [0-9]+(\\^C)?"))) << cycles;
  EXPECT_TRUE(std::regex_match(deviation, std::regex(" {19}Abweichung vom Fixpunkt: (\\^C)?.*")))
      << deviation;
  const bool onCycles = cycles.find("^C") != std::string::npos;
  EXPECT_NE(onCycles, deviation.find("^C") != std::string::npos) << tmux.Rows(15, 16);
  EXPECT_EQ(std::make_pair(1, onCycles ? 16 : 17), tmux.Cursor());
  EXPECT_EQ("", tmux.StdoutBytes());
  EXPECT_EQ("", tmux.KeysLeftOver());
  EXPECT_FALSE(tmux.dir().Exists("L.PAR"));
  ExpectTerminalRestored(tmux);
}

// Ctrl-Z and fg in a shell with job control: while stopped the terminal
// has its own modes; on going on the run's modes are back and the whole
// picture is drawn anew (here over what the shell wrote meanwhile), in a
// window of the screen's size and in a smaller one.
TEST(TerminalEndToEnd, StopAndContinueRedrawsThePicture) {
  for (auto [columns, rows] : {std::pair{80, 25}, std::pair{60, 20}}) {
    SCOPED_TRACE(columns);
    TmuxScreen tmux;
    TmuxStart run;
    run.jobControl = true;
    run.columns = columns;
    run.rows = rows;
    RunToPrompt(tmux, run);
    tmux.Type("tur");
    ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "tur"));
    const std::string runModes = PaneModes(tmux, "-g");
    EXPECT_FALSE(EchoOn(PaneModes(tmux, "-a")));
    tmux.Press("C-z");
    ASSERT_TRUE(PollFor([&] { return tmux.ModesStopped() != ""; }));
    EXPECT_EQ(tmux.ModesBefore(), tmux.ModesStopped());
    Scribble(tmux, "\x1b[H\x1b[2Jshell");
    ASSERT_TRUE(tmux.WaitForRow(1, "shell"));
    tmux.Continue();
    ASSERT_TRUE(tmux.WaitForRow(1, ""));
    ASSERT_TRUE(tmux.WaitForCursor(53, 8));
    EXPECT_EQ(CutRows(kBanner + kPrompt + "tur\n" + EmptyRows(17), columns), tmux.Rows(1, 25));
    EXPECT_EQ(runModes, PaneModes(tmux, "-g"));
    tmux.Type("nier");
    tmux.Press("Enter");
    EXPECT_EQ(2, tmux.WaitForExitCode());
    EXPECT_EQ(CutRows(kBanner + kPrompt + "turnier\n" + EmptyRows(17), columns),
              tmux.Rows(1, 25));
    ExpectTerminalRestored(tmux);
  }
}

// A complete run in a window of 20 rows: the picture's last row is the
// window's, so the line end after the run scrolls it up by one.
TEST(TerminalEndToEnd, RunEndsOnAFreshLineInASmallWindow) {
  TmuxScreen tmux;
  tmux.WriteFile("LEER.DAT", kEmptyFile);
  TmuxStart run;
  run.columns = 60;
  run.rows = 20;
  RunToPrompt(tmux, run);
  tmux.Type("LEER");
  tmux.Press("Enter");
  EXPECT_EQ(0, tmux.WaitForExitCode());
  EXPECT_EQ(kRule.substr(0, 60), tmux.Row(1));
  EXPECT_EQ(" Ausgeben der HTML-Rangliste aller Spieler\n\n", tmux.Rows(19, 20));
  EXPECT_EQ(std::make_pair(1, 20), tmux.Cursor());
  ExpectTerminalRestored(tmux);
}

// The same during the computation: the picture comes back with the next
// progress message.
TEST(TerminalEndToEnd, StopDuringTheComputation) {
  TmuxScreen tmux;
  tmux.WriteFile("L.DAT", LongNonConverging());
  TmuxStart run;
  run.jobControl = true;
  RunToPrompt(tmux, run);
  tmux.Type("L");
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForRow(14, " Iteration unter Verwendung der Partie-Niveaus:"));
  tmux.Press("C-z");
  ASSERT_TRUE(PollFor([&] { return tmux.ModesStopped() != ""; }));
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesStopped());
  Scribble(tmux, "\x1b[H\x1b[2Jshell");
  ASSERT_TRUE(tmux.WaitForRow(1, "shell"));
  tmux.Continue();
  ASSERT_TRUE(tmux.WaitForRow(1, ""));
  ASSERT_TRUE(tmux.WaitForRow(14, " Iteration unter Verwendung der Partie-Niveaus:"));
  EXPECT_EQ(kBanner + kPrompt + "L\n\n", tmux.Rows(1, 9));
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
  ExpectTerminalRestored(tmux);
}

// A window smaller than the screen shows the picture cut at its edges,
// never wrapped; made large enough it shows the exact picture.
TEST(TerminalEndToEnd, SmallWindowShowsThePictureCutAndLargerTheWhole) {
  TmuxScreen tmux;
  tmux.WriteFile("LEER.DAT", kEmptyFile);
  TmuxStart run;
  run.columns = 60;
  run.rows = 20;
  tmux.Run(run);
  const std::string prompt = kBanner + kPromptRow + "\n" + EmptyRows(17);
  ASSERT_TRUE(tmux.WaitForRow(8, kPromptRow));
  EXPECT_EQ(CutRows(prompt, 60), tmux.Rows(1, 25));

  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForRow(2, kRule));
  EXPECT_EQ(prompt, tmux.Rows(1, 25));

  tmux.Resize(40, 12);
  ASSERT_TRUE(tmux.WaitForRow(2, kRule.substr(0, 40)));
  EXPECT_EQ(CutRows(prompt, 40), tmux.Rows(1, 25));
  // The echo lies outside the window until it is made large enough.
  tmux.Type("LE");
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "LE"));
  EXPECT_EQ(kBanner + kPrompt + "LE\n" + EmptyRows(17), tmux.Rows(1, 25));
  tmux.Type("ER");
  tmux.Press("Enter");
  EXPECT_EQ(0, tmux.WaitForExitCode());
  EXPECT_EQ(kPrompt + "LEER", tmux.Row(8));
  EXPECT_EQ(" Ausgeben der HTML-Rangliste aller Spieler", tmux.Row(20));
  EXPECT_EQ(std::make_pair(1, 21), tmux.Cursor());
  ExpectTerminalRestored(tmux);
}

}  // namespace
