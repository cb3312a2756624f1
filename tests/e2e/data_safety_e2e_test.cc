// The results file is never lost, and the run never hangs on a file: base
// names too long for their extension, reports that are links to the results
// file, terminals or FIFOs, two runs on one base, a file saved by rename
// while it is read, sources without end, closed standard descriptors,
// memory that runs out, the piped base name taken as it stands and control
// bytes in the page. Each case runs the real program without a terminal and
// checks the exit code, standard output, the results file's bytes and which
// reports exist.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "results_generator.h"
#include "support/piped_run.h"
#include "support/test_files.h"
#include "support/xhtml_validation.h"

namespace {

// The two-game example.
const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

// Long enough for any of these runs; a run still going then has hung.
constexpr int kHangMs = 20000;

const std::string kExtensions[] = {".PAR", ".LST", ".HTM"};

// The names in the directory, sorted.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The three reports of a complete run of a results file, in the order of
// kExtensions.
std::vector<std::string> ReportsOf(const std::string& results) {
  const ReportsRun run = RunOnResults(results);
  EXPECT_EQ(0, run.outcome.exitCode);
  return {run.par, run.lst, run.htm};
}

std::string LinkTarget(int pid, int fd) {
  std::error_code error;
  auto target = std::filesystem::read_symlink(
      "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
  return error ? std::string("(closed)") : target.string();
}

// Base names whose joined names could not hold the whole extension end the
// run with "no such file" before anything is opened. The file that a cut
// name would have opened (and the reports overwritten) holds a tournament
// and stays as it is.
TEST(LongBaseNames, NeverCutTheExtension) {
  struct Case {
    std::size_t length;
    int exitCode;
  };
  const Case kCases[] = {
      {251, 0},  // 255 characters with the extension: the longest name
      {252, 2},  // would open "...DA"
      {253, 2},
      {254, 2},
      {255, 2},  // all four names would be the base name itself
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    TempDir dir;
    const std::string base(c.length, 'b');
    const std::string cut = (base + ".DAT").substr(0, 255);
    dir.WriteFile(cut, kSmallRun);
    RunOutcome outcome = RunPiped(dir.path(), base + "\r");
    if (c.exitCode == 0) {
      EXPECT_EQ(0, outcome.exitCode);
      EXPECT_EQ("", outcome.stdoutBytes);
      for (const std::string& extension : kExtensions) {
        EXPECT_TRUE(dir.Exists(base + extension));
      }
    } else {
      ExpectRuntimeError(2, outcome);
      EXPECT_EQ(std::vector<std::string>{cut}, Names(dir));
    }
    EXPECT_EQ(kSmallRun, dir.ReadFile(cut));
  }
}

// A report that is the results file under another name: runtime error 5
// before it is created or emptied. The reports before it are complete, the
// ones after it are not made, and the link is still there.
TEST(ReportIsTheResultsFile, EndsWithAccessDeniedAndLeavesTheResultsFile) {
  const std::vector<std::string> complete = ReportsOf(kSmallRun);
  for (bool symbolic : {true, false}) {
    for (int linked = 0; linked < 3; ++linked) {
      SCOPED_TRACE((symbolic ? "symbolic link " : "hard link ") + kExtensions[linked]);
      TempDir dir;
      dir.WriteFile("T.DAT", kSmallRun);
      const std::string report = dir.File("T" + kExtensions[linked]);
      if (symbolic) {
        std::filesystem::create_symlink("T.DAT", report);
      } else {
        std::filesystem::create_hard_link(dir.File("T.DAT"), report);
      }
      ExpectRuntimeError(5, RunPiped(dir.path(), "T\r"));
      EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
      EXPECT_EQ(symbolic, std::filesystem::is_symlink(report));
      EXPECT_EQ(kSmallRun, dir.ReadFile("T" + kExtensions[linked]));
      for (int before = 0; before < linked; ++before) {
        EXPECT_EQ(complete[before], dir.ReadFile("T" + kExtensions[before]));
      }
      for (int after = linked + 1; after < 3; ++after) {
        EXPECT_FALSE(dir.Exists("T" + kExtensions[after]));
      }
    }
  }
}

// A report that is a terminal: runtime error 5 before anything of the run
// reaches it, also with names full of escape sequences; the reports before
// it are complete, the ones after it are not made.
TEST(ReportIsATerminal, EndsWithAccessDeniedAndNothingReachesIt) {
  const std::string results =
      " Partie 1\r\n 3\r\n 30 \x1b[2J\x1b]0;Titel\x07\r\n 20 \x1b[31mB\r\n 10 C\r\n";
  const std::vector<std::string> complete = ReportsOf(results);
  for (int terminal = 0; terminal < 3; ++terminal) {
    SCOPED_TRACE(kExtensions[terminal]);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, ::grantpt(master));
    ASSERT_EQ(0, ::unlockpt(master));
    const std::string slave = ::ptsname(master);
    // Held open, so that the terminal stays there between the run's opens.
    const int held = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    TempDir dir;
    dir.WriteFile("T.DAT", results);
    std::filesystem::create_symlink(slave, dir.File("T" + kExtensions[terminal]));
    PipedRun run(dir.path(), "T\r");
    RunOutcome outcome = run.Wait(kHangMs);
    ExpectRuntimeError(5, outcome);
    EXPECT_NE(std::string::npos, outcome.stderrBytes.find("Sie ist ein Terminal")) << outcome.stderrBytes;
    // The run has ended: whatever it wrote would be waiting to be read.
    char byte;
    EXPECT_EQ(-1, ::read(master, &byte, 1));
    EXPECT_EQ(EAGAIN, errno);
    ::close(held);
    ::close(master);
    EXPECT_EQ(results, dir.ReadFile("T.DAT"));
    for (int before = 0; before < terminal; ++before) {
      EXPECT_EQ(complete[before], dir.ReadFile("T" + kExtensions[before]));
    }
    for (int after = terminal + 1; after < 3; ++after) {
      EXPECT_FALSE(dir.Exists("T" + kExtensions[after]));
    }
  }
}

// Everything a FIFO holds until its writer closes it, waiting at most
// kHangMs for each piece.
std::string ReadUntilClosed(int fd) {
  std::string bytes;
  for (;;) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, kHangMs) <= 0) return bytes;
    char piece[4096];
    const ssize_t count = ::read(fd, piece, sizeof piece);
    if (count > 0) {
      bytes.append(piece, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EAGAIN) {
      return bytes;
    }
  }
}

// A second run on the base while the first one writes its reports ends at
// once with error 5, even with a file size limit that would make it fail
// its writes, and leaves every report alone; the first run's reports are
// those of a run alone. The first run waits for the reader of its game
// evaluation report, a FIFO with a small buffer, in the middle of writing.
TEST(OneRunPerBase, ASecondRunEndsAtOnceAndChangesNoReport) {
  const std::string results = ReadExample("SAISON.DAT");
  const std::vector<std::string> alone = ReportsOf(results);
  ASSERT_GT(alone[0].size(), 16384u);
  TempDir dir;
  dir.WriteFile("T.DAT", results);
  dir.WriteFile("T.LST", "alt\r\n");
  dir.WriteFile("T.HTM", "alt\r\n");
  ASSERT_EQ(0, ::mkfifo(dir.File("T.PAR").c_str(), 0644));
  const int reader = ::open(dir.File("T.PAR").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  PipedRun first(dir.path(), "T\r");
  ASSERT_TRUE(WaitsInSystemCall(first.pid(), kWaitForFile));

  PipedRun second(dir.path(), "T\r", {.maxFileSize = 512});
  RunOutcome refused = second.Wait(kHangMs);
  ExpectRuntimeError(5, refused);
  EXPECT_NE(std::string::npos,
            refused.stderrBytes.find("Ein anderer Lauf des Programms arbeitet gerade mit dieser Datei"))
      << refused.stderrBytes;
  EXPECT_EQ("alt\r\n", dir.ReadFile("T.LST"));
  EXPECT_EQ("alt\r\n", dir.ReadFile("T.HTM"));

  const std::string evaluation = ReadUntilClosed(reader);
  ::close(reader);
  RunOutcome outcome = first.Wait(kHangMs);
  EXPECT_EQ(0, outcome.exitCode);
  EXPECT_EQ("", outcome.stdoutBytes);
  EXPECT_EQ(alone[0], evaluation);
  EXPECT_EQ(alone[1], dir.ReadFile("T.LST"));
  EXPECT_EQ(alone[2], dir.ReadFile("T.HTM"));
  EXPECT_EQ(results, dir.ReadFile("T.DAT"));

  // The first run has ended: the next one works on the base again.
  std::filesystem::remove(dir.File("T.PAR"));
  EXPECT_EQ(0, RunPiped(dir.path(), "T\r").exitCode);
  EXPECT_EQ(alone[0], dir.ReadFile("T.PAR"));
}

// An editor saves by writing a new file and renaming it over the old one.
// Saved again and again while runs read, compute and write, it never makes
// a report incomplete or mixed: a run either completes on the text it read,
// or, when its file was replaced before a report was begun, stops with 5
// and leaves every report it had not begun alone.
TEST(OneRunPerBase, AFileSavedByRenameDuringTheRunsNeverSpoilsAReport) {
  const std::string results = ReadExample("SAISON.DAT");
  const std::vector<std::string> alone = ReportsOf(results);
  TempDir dir;
  dir.WriteFile("T.DAT", results);
  std::atomic<bool> stop{false};
  std::thread editor([&] {
    while (!stop) {
      dir.WriteFile("T.DAT.neu", results);
      std::filesystem::rename(dir.File("T.DAT.neu"), dir.File("T.DAT"));
    }
  });
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    // New reports each time: a new file may get the inode of a file freed
    // just before.
    for (const std::string& extension : kExtensions) std::filesystem::remove(dir.File("T" + extension));
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    if (outcome.exitCode == 5) {
      ExpectRuntimeError(5, outcome);
      EXPECT_NE(std::string::npos, outcome.stderrBytes.find("wurde während des Laufs ersetzt"))
          << outcome.stderrBytes;
    } else {
      EXPECT_EQ(0, outcome.exitCode) << outcome.stderrBytes;
      EXPECT_EQ("", outcome.stdoutBytes);
    }
    for (int i = 0; i < 3; ++i) {
      const std::string name = dir.File("T" + kExtensions[i]);
      if (outcome.exitCode == 0 || std::filesystem::exists(name)) {
        EXPECT_EQ(alone[i], dir.ReadFile("T" + kExtensions[i]));
      }
    }
  }
  stop = true;
  editor.join();
}

// A run stopped (Ctrl-Z) while it computes; meanwhile the file is saved
// anew and a second run writes the new text's reports. Continued, the
// first run stops with 5 and explains it, and the new reports stay whole.
TEST(OneRunPerBase, ARunWhoseFileWasReplacedLeavesTheNewRunsReports) {
  const std::string old = GenerateResults(*PresetShape("maximal"), 1);
  const std::vector<std::string> fresh = ReportsOf(kSmallRun);
  TempDir dir;
  dir.WriteFile("T.DAT", old);
  PipedRun first(dir.path(), "T\r");
  const std::string name = std::filesystem::canonical(dir.File("T.DAT")).string();
  for (int wait = 0; wait < 5000 && !HoldsOpen(first.pid(), name); ++wait) ::usleep(200);
  ASSERT_EQ(0, ::kill(first.pid(), SIGSTOP));
  ASSERT_TRUE(HoldsOpen(first.pid(), name));
  // Stopped before its reports: the test is only a test when it caught the
  // run computing.
  ASSERT_FALSE(std::filesystem::exists(dir.File("T.PAR")));

  dir.WriteFile("T.DAT.neu", kSmallRun);
  std::filesystem::rename(dir.File("T.DAT.neu"), dir.File("T.DAT"));
  RunOutcome second = RunPiped(dir.path(), "T\r");
  EXPECT_EQ(0, second.exitCode) << second.stderrBytes;

  ASSERT_EQ(0, ::kill(first.pid(), SIGCONT));
  RunOutcome outcome = first.Wait(kHangMs);
  ExpectRuntimeError(5, outcome);
  EXPECT_NE(std::string::npos, outcome.stderrBytes.find("wurde während des Laufs ersetzt"))
      << outcome.stderrBytes;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fresh[i], dir.ReadFile("T" + kExtensions[i]));
  EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
}

// A script serialises its runs by locking the results file and running the
// program under that lock (flock FILE command): the run goes on. A lock of
// another process is refused with 5 and that process named, not taken for
// a run of the program.
TEST(OneRunPerBase, ALockTheCallerHoldsIsTheRunsOwnAndAnotherIsNamed) {
  const std::vector<std::string> alone = ReportsOf(kSmallRun);
  TempDir dir;
  dir.WriteFile("T.DAT", kSmallRun);
  CommandOutcome held = RunCommand(
      {"flock", dir.File("T.DAT"), "sh", "-c",
       "cd \"$0\" && printf 'T\\r' | \"$1\"", dir.path(), QUIRALEN_BINARY});
  EXPECT_EQ(0, held.exitCode) << held.output;
  EXPECT_EQ("", held.output);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(alone[i], dir.ReadFile("T" + kExtensions[i]));

  for (const std::string& extension : kExtensions) std::filesystem::remove(dir.File("T" + extension));
  const int other = ::open(dir.File("T.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(0, ::flock(other, LOCK_EX | LOCK_NB));
  RunOutcome refused = RunPiped(dir.path(), "T\r");
  ::close(other);
  ExpectRuntimeError(5, refused);
  EXPECT_NE(std::string::npos,
            refused.stderrBytes.find("Die Datei ist von einem anderen Prozess gesperrt (")) << refused.stderrBytes;
  EXPECT_NE(std::string::npos,
            refused.stderrBytes.find("Prozessnummer " + std::to_string(::getpid()) + ")")) << refused.stderrBytes;
  EXPECT_EQ(std::string::npos, refused.stderrBytes.find("Lauf des Programms")) << refused.stderrBytes;
  ExpectNoReports(dir, "T");
}

// A FIFO that no one reads fails at once with a device number instead of
// hanging in open; a FIFO with a reader and /dev/null take the report.
TEST(ReportOnAFifoOrDevice, NeverHangsInOpen) {
  const std::vector<std::string> complete = ReportsOf(kSmallRun);
  for (int fifo = 0; fifo < 3; ++fifo) {
    SCOPED_TRACE("FIFO without a reader as " + kExtensions[fifo]);
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    ASSERT_EQ(0, ::mkfifo(dir.File("T" + kExtensions[fifo]).c_str(), 0644));
    PipedRun run(dir.path(), "T\r");
    ExpectRuntimeError(152, run.Wait(kHangMs));
    EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
    for (int before = 0; before < fifo; ++before) {
      EXPECT_EQ(complete[before], dir.ReadFile("T" + kExtensions[before]));
    }
    for (int after = fifo + 1; after < 3; ++after) {
      EXPECT_FALSE(dir.Exists("T" + kExtensions[after]));
    }
  }
  {
    SCOPED_TRACE("FIFO with a reader");
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    ASSERT_EQ(0, ::mkfifo(dir.File("T.PAR").c_str(), 0644));
    // Read and write end at once: it never waits, and the small report
    // fits in the FIFO's buffer, read once the run has ended.
    int reader = ::open(dir.File("T.PAR").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    PipedRun run(dir.path(), "T\r");
    RunOutcome outcome = run.Wait(kHangMs);
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    std::string got(complete[0].size() + 100, '\0');
    ssize_t count = ::read(reader, got.data(), got.size());
    ::close(reader);
    EXPECT_EQ(complete[0], got.substr(0, count > 0 ? count : 0));
    EXPECT_EQ(complete[1], dir.ReadFile("T.LST"));
    EXPECT_EQ(complete[2], dir.ReadFile("T.HTM"));
  }
  {
    SCOPED_TRACE("/dev/null");
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    std::filesystem::create_symlink("/dev/null", dir.File("T.LST"));
    RunOutcome outcome = RunPiped(dir.path(), "T\r");
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    EXPECT_EQ(complete[0], dir.ReadFile("T.PAR"));
    EXPECT_EQ(complete[2], dir.ReadFile("T.HTM"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("T.LST")));
  }
}

// A source without end is read up to a fixed bound and then ends the run
// with 203, with no report made.
TEST(ReadingTheResultsFile, ASourceWithoutEndEndsInHeapOverflow) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/zero", dir.File("T.DAT"));
  PipedRun run(dir.path(), "T\r", {.maxAddressSpaceKb = 512 * 1024});
  ExpectRuntimeError(203, run.Wait(kHangMs));
  ExpectNoReports(dir, "T");
}

// A large regular file is read once into memory of its size: with room for
// the file and little more, the run completes. (A second copy, or a buffer
// that doubles past the file's size, does not fit.) The file is sparse: a
// comment line of 1.25 GiB of zero bytes before the small tournament.
TEST(ReadingTheResultsFile, ALargeFileTakesItsSizeOnce) {
  TempDir dir;
  const std::size_t kHole = std::size_t{5} << 28;
  {
    std::ofstream out(dir.File("T.DAT"), std::ios::binary);
    out << "*";
    out.seekp(static_cast<std::streamoff>(kHole), std::ios::beg);
    out << "\r\n" << kSmallRun;
  }
  const long fileKb = static_cast<long>(std::filesystem::file_size(dir.File("T.DAT")) / 1024);
  PipedRun run(dir.path(), "T\r", {.maxAddressSpaceKb = fileKb + 256 * 1024});
  RunOutcome outcome = run.Wait(kHangMs * 3);
  EXPECT_EQ(0, outcome.exitCode);
  EXPECT_EQ("", outcome.stdoutBytes);
  EXPECT_EQ(ReportsOf(kSmallRun)[1], dir.ReadFile("T.LST"));
}

// With standard input, output or error closed at start, they are opened on
// /dev/null, and no file of the run becomes one of them: the results file,
// a FIFO whose writer the test holds, is looked at while the run waits for
// its bytes.
TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNull) {
  const std::vector<std::string> complete = ReportsOf(kSmallRun);
  for (int closed = 0; closed <= 2; ++closed) {
    SCOPED_TRACE(closed);
    TempDir dir;
    // Without standard input the base name is empty: the results file is
    // ".DAT".
    const std::string base = closed == 0 ? "" : "T";
    const std::string results = dir.File(base + ".DAT");
    ASSERT_EQ(0, ::mkfifo(results.c_str(), 0644));
    int writer = ::open(results.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    RunLimits limits;
    limits.stdinClosed = closed == 0;
    limits.stdoutClosed = closed == 1;
    limits.stderrClosed = closed == 2;
    PipedRun run(dir.path(), "T\r", limits);
    ASSERT_TRUE(WaitsInSystemCall(run.pid(), kWaitForFile));
    EXPECT_EQ("/dev/null", LinkTarget(run.pid(), closed));
    for (int fd = 0; fd <= 2; ++fd) EXPECT_NE(results, LinkTarget(run.pid(), fd)) << fd;
    ASSERT_EQ(static_cast<ssize_t>(kSmallRun.size()),
              ::write(writer, kSmallRun.data(), kSmallRun.size()));
    ::close(writer);
    RunOutcome outcome = run.Wait(kHangMs);
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(complete[i], dir.ReadFile(base + kExtensions[i]));
  }
}

// Runs the program on `results` as S.DAT under memory limits stepped from
// where it cannot even be loaded to where it has completed three times, and
// hands every run that started to `onRun`, which returns whether it
// completed. Below some limit the program cannot be loaded at all: the
// loader gives up (127), or the system ends the exec with SIGSEGV when the
// program's segments and stack do not fit. Such runs come only below the
// first run that starts.
void SweepMemoryLimits(const std::string& results, bool stderrClosed,
                       const std::function<bool(const RunOutcome&)>& onRun) {
  int completed = 0;
  bool started = false;
  for (long kb = 1024; kb <= 16384 && completed < 3; kb += 16) {
    SCOPED_TRACE(kb);
    TempDir dir;
    dir.WriteFile("S.DAT", results);
    RunOutcome outcome =
        RunPiped(dir.path(), "S\r", {.maxAddressSpaceKb = kb, .stderrClosed = stderrClosed});
    EXPECT_EQ(results, dir.ReadFile("S.DAT"));
    const bool notLoaded = outcome.stdoutBytes.empty() &&
                           (outcome.exitCode == 127 || outcome.exitCode == -1);
    if (!started && notLoaded) continue;
    started = true;
    if (onRun(outcome)) ++completed;
  }
  EXPECT_EQ(3, completed);
}

// Every run that starts ends with 0 or with 203 and its message, never with
// an abort, and the results file stays as it is.
TEST(OutOfMemory, EveryLimitEndsInACompleteRunOrHeapOverflow) {
  const std::string results = ReadExample("SAISON.DAT");
  ASSERT_GT(results.size(), 10000u);
  int overflows = 0;
  // Standard error closed: the loader's complaints about too little memory
  // are not wanted in the log.
  SweepMemoryLimits(results, true, [&](const RunOutcome& outcome) {
    if (outcome.exitCode == 0) return true;
    ExpectRuntimeError(203, outcome);
    ++overflows;
    return false;
  });
  EXPECT_GT(overflows, 0);
}

// The same steps with a results file that has a warning: every run that
// completes shows it, or the one line that says that diagnostics are
// missing; every run that ends in a runtime error explains it, or shows
// that line. Standard output and the exit code are those of a run without
// them.
TEST(OutOfMemory, EveryRunShowsItsDiagnosticsOrSaysTheyAreMissing) {
  std::string results = ReadExample("SAISON.DAT");
  const std::string first = " 158 Monika J\x81rgens\r\n";
  const std::string::size_type at = results.find(first);
  ASSERT_NE(std::string::npos, at);
  results.replace(at, first.size(), " 158 MONIKA J\x81rgens\r\n");
  TempDir alone;
  alone.WriteFile("S.DAT", results);
  const std::string warnings = RunPiped(alone.path(), "S\r").stderrBytes;
  ASSERT_NE(std::string::npos, warnings.find(": Warnung: Der Name")) << warnings;
  const std::string lost = kDiagnosticsLost;
  int failed = 0;
  SweepMemoryLimits(results, false, [&](const RunOutcome& outcome) {
    const std::string& said = outcome.stderrBytes;
    const bool saysLost = said.size() >= lost.size() &&
                          said.compare(said.size() - lost.size(), lost.size(), lost) == 0;
    if (outcome.exitCode == 0) {
      EXPECT_EQ("", outcome.stdoutBytes);
      EXPECT_TRUE(said == warnings || saysLost) << said;
      return true;
    }
    ++failed;
    ExpectRuntimeError(203, outcome);
    EXPECT_TRUE(said.find(": Fehler 203: ") != std::string::npos || saysLost) << said;
    return false;
  });
  EXPECT_GT(failed, 0);
}

// From a pipe the base name is every byte up to CR, LF or the end of the
// input: no editing key acts and nothing is decoded. The file that the
// line would name after editing holds another tournament and is left
// alone, and no report of its name is made.
TEST(PipedBaseName, IsTakenAsItStands) {
  struct Case {
    const char* what;
    std::string input;
    std::string base;    // the file read and the reports' base name
    std::string edited;  // what the keys would have made of it
  };
  const Case kCases[] = {
      {"tab", "T\tX\r", "T\tX", "TX"},
      {"Esc", "T\x1bX\r", "T\x1bX", "X"},
      {"Backspace and Delete", "TAB\x7f\b\r", "TAB\x7f\b", "T"},
      {"bytes that are no UTF-8", "T\xff\xc3\r", "T\xff\xc3", "T"},
      {"beyond 126 characters", std::string(200, 'a') + "\r", std::string(200, 'a'),
       std::string(126, 'a')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile(c.base + ".DAT", kSmallRun);
    const std::string other = " Partie\r\n 2\r\n 1 X\r\n 2 Y\r\n";
    dir.WriteFile(c.edited + ".DAT", other);
    RunOutcome outcome = RunPiped(dir.path(), c.input);
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    EXPECT_EQ(kSmallRun, dir.ReadFile(c.base + ".DAT"));
    EXPECT_EQ(other, dir.ReadFile(c.edited + ".DAT"));
    for (const std::string& extension : kExtensions) {
      EXPECT_TRUE(dir.Exists(c.base + extension));
      EXPECT_FALSE(dir.Exists(c.edited + extension));
    }
  }
}

// A piped line longer than the base name's 255 characters is no base name:
// runtime error 201 before any file is opened.
TEST(PipedBaseName, LongerThan255EndsInRangeError) {
  for (std::size_t length : {256, 300, 4000}) {
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string line(length, 'c');
    dir.WriteFile(line.substr(0, 251) + ".DAT", kSmallRun);
    ExpectRuntimeError(201, RunPiped(dir.path(), line + "\r"));
    EXPECT_EQ(std::vector<std::string>{line.substr(0, 251) + ".DAT"}, Names(dir));
  }
}

// Names with control bytes: the page writes each as the replacement
// character and stays well-formed and valid; the text reports keep the
// bytes as the results file gave them.
TEST(ControlBytesInNames, ArePageReplacementCharacters) {
  const std::string results =
      " Partie 1\r\n 3\r\n 30 A\x01" "B\r\n 20 \x1b[31m\r\n 10 C\tD\x7f\r\n";
  TempDir dir;
  dir.WriteFile("T.DAT", results);
  ASSERT_EQ(0, RunPiped(dir.path(), "T\r").exitCode);
  const std::string page = dir.ReadFile("T.HTM");
  EXPECT_EQ("", XhtmlValidationErrors(page));
  EXPECT_NE(std::string::npos, page.find(">A&#xFFFD;B</td>"));
  EXPECT_NE(std::string::npos, page.find(">&#xFFFD;[31m</td>"));
  EXPECT_NE(std::string::npos, page.find(">C\tD\x7f</td>"));
  for (unsigned char byte : page) {
    if (byte < 32) {
      EXPECT_TRUE(byte == '\t' || byte == '\r' || byte == '\n') << int(byte);
    }
  }
  EXPECT_NE(std::string::npos, dir.ReadFile("T.LST").find(" A\x01" "B"));
  EXPECT_NE(std::string::npos, dir.ReadFile("T.PAR").find(" \x1b[31m"));
  EXPECT_EQ(results, dir.ReadFile("T.DAT"));
}

}  // namespace
