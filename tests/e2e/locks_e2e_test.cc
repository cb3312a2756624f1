// The locks of a run, end to end with the real program: the reports of one
// run come from one text while the results file is saved by rename and
// runs are stopped at any moment; a caller's lock is never converted or
// dropped, and two runs under one caller's lock are told apart; the
// process named for a lock is the one that holds the blocking lock now;
// and a report that no one may write is refused, also for root.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results_generator.h"
#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

const std::string kSmallRun = ReadExample("BEISPIEL.DAT");

// Long enough for any of these runs; a run still going then has hung.
constexpr int kHangMs = 20000;

// The three reports of a complete run of a results file.
std::vector<std::string> ReportsOf(const std::string& results) {
  const ReportsRun run = RunOnResults(results);
  EXPECT_EQ(0, run.outcome.exitCode);
  return {run.par, run.lst, run.htm};
}

// Waits up to 5 s for the file to appear.
bool AppearsSoon(const TempDir& dir, const std::string& name) {
  for (int wait = 0; wait < 500; ++wait) {
    if (dir.Exists(name)) return true;
    ::usleep(10000);
  }
  return false;
}

// A run stopped (SIGSTOP, as Ctrl-Z) at a random moment: any time after its
// start, or soon after it opened one of its reports (after the check and
// the emptying, in the middle of the writing, or after it). Meanwhile the
// results file is saved anew by rename and a second run goes to its end;
// then the first one goes on. Whatever the moment, the reports come from
// one text, and a run that finished on the new text keeps its reports: the
// older run never writes over them. A second run that is refused leaves the
// first run's reports whole.
TEST(ReportsOfOneText, RunsStoppedAtRandomMomentsNeverMixTwoTexts) {
  const std::string oldText = GenerateResults(*PresetShape("maximal"), 1);
  const std::string newText = GenerateResults(*PresetShape("maximal"), 2);
  const std::vector<std::string> oldReports = ReportsOf(oldText);
  const std::vector<std::string> newReports = ReportsOf(newText);
  for (int i = 0; i < 3; ++i) ASSERT_NE(oldReports[i], newReports[i]);
  std::mt19937 random(35);
  for (int timing = 0; timing < 36; ++timing) {
    const int stage = timing % 4;  // 0: from the start; 1 to 3: a report open
    const int delayUs = std::uniform_int_distribution<int>(0, stage == 0 ? 150000 : 3000)(random);
    SCOPED_TRACE("timing " + std::to_string(timing) + ", stage " + std::to_string(stage) +
                 ", " + std::to_string(delayUs) + " µs");
    TempDir dir;
    dir.WriteFile("T.DAT", oldText);
    PipedRun first(dir.path(), "T\r");
    if (stage > 0) {
      const std::string report =
          std::filesystem::canonical(dir.path()).string() + "/T" + kReportExtensions[stage - 1];
      for (int wait = 0; wait < 100000 && !HoldsOpen(first.pid(), report); ++wait) {
        if (::kill(first.pid(), 0) != 0) break;
        ::usleep(50);
      }
    }
    ::usleep(static_cast<useconds_t>(delayUs));
    ASSERT_EQ(0, ::kill(first.pid(), SIGSTOP));

    dir.WriteFile("T.DAT.neu", newText);
    std::filesystem::rename(dir.File("T.DAT.neu"), dir.File("T.DAT"));
    const RunOutcome second = PipedRun(dir.path(), "T\r").Wait(kHangMs);
    ASSERT_EQ(0, ::kill(first.pid(), SIGCONT));
    const RunOutcome outcome = first.Wait(kHangMs);

    EXPECT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 5) << outcome.exitCode;
    EXPECT_TRUE(second.exitCode == 0 || second.exitCode == 5) << second.exitCode;
    int fromOld = 0, fromNew = 0;
    for (int i = 0; i < 3; ++i) {
      const std::string& extension = kReportExtensions[i];
      if (!dir.Exists("T" + extension)) continue;
      const std::string report = dir.ReadFile("T" + extension);
      if (report == oldReports[i]) {
        ++fromOld;
      } else if (report == newReports[i]) {
        ++fromNew;
      } else {
        ADD_FAILURE() << "T" << extension << " is of neither text";
      }
    }
    EXPECT_TRUE(fromOld == 0 || fromNew == 0) << fromOld << " old, " << fromNew << " new reports";
    if (second.exitCode == 0) {
      // The newer run finished: its reports stand.
      EXPECT_EQ(3, fromNew);
    } else if (second.exitCode == 5) {
      // Refused while the first run wrote: that run finished its reports.
      EXPECT_NE(std::string::npos,
                second.stderrBytes.find("Ein anderer Lauf des Programms schreibt gerade die Berichte"))
          << second.stderrBytes;
      EXPECT_EQ(0, outcome.exitCode) << outcome.stderrBytes;
      EXPECT_EQ(3, fromOld);
    }
    if (outcome.exitCode == 5) {
      EXPECT_NE(std::string::npos, outcome.stderrBytes.find("wurde während des Laufs ersetzt"))
          << outcome.stderrBytes;
    }
    EXPECT_EQ(newText, dir.ReadFile("T.DAT"));
  }
}

// The FLOCK locks of a kind that lie on the file (as /proc/locks lists
// them, by device and inode: the kernel lists every file system's locks),
// counted by a shell command in the caller: `grep -c`.
std::string CountLocks(const std::string& access, const std::string& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) return "false";
  char where[64];
  std::snprintf(where, sizeof where, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  return "grep -c 'FLOCK  ADVISORY  " + access + " .* " + std::string(where) + " ' /proc/locks";
}

// A caller that holds a shared lock (flock -s FILE command) keeps it as it
// was, READ, whatever the run does: alone beside it, the run works as
// before; beside another reader's lock the run is refused and both shared
// locks are still there. (A conversion of the caller's lock is not atomic:
// refused, it would leave the caller without its lock.)
TEST(CallersLock, ASharedOneIsNeverConvertedOrDropped) {
  const std::vector<std::string> alone = ReportsOf(kSmallRun);
  struct Case {
    const char* what;
    bool otherReader;
    int exitCode;
    const char* readLocksAfter;  // the caller's, and the other reader's
  };
  const Case cases[] = {
      {"the caller's shared lock alone", false, 0, "1"},
      {"beside another reader", true, 5, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    const int other = ::open(dir.File("T.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    if (c.otherReader) {
      ASSERT_EQ(0, ::flock(other, LOCK_SH | LOCK_NB));
    }
    const CommandOutcome held = RunCommand(
        {"flock", "-s", dir.File("T.DAT"), "sh", "-c",
         "cd \"$0\" && printf 'T\\r' | \"$1\" >out 2>err; echo \"exit $?\"; " +
             CountLocks("READ", dir.File("T.DAT")) + "; " + CountLocks("WRITE", dir.File("T.DAT")),
         dir.path(), QUIRALEN_BINARY});
    ::close(other);
    EXPECT_EQ("exit " + std::to_string(c.exitCode) + "\n" + c.readLocksAfter + "\n0\n", held.output)
        << dir.ReadFile("err");
    if (c.exitCode == 0) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(alone[i], dir.ReadFile("T" + kReportExtensions[i]));
    } else {
      EXPECT_NE(std::string::npos, dir.ReadFile("err").find("von einem anderen Prozess gesperrt"))
          << dir.ReadFile("err");
      ExpectNoReports(dir, "T");
    }
  }
}

// Under one caller's lock (flock FILE sh -c 'quiralen & quiralen') one run
// per base holds as without it: the second run, started while the first
// one writes its reports, is refused at once with 5 as a second run, and
// the first one's reports are those of a run alone.
TEST(CallersLock, TwoRunsUnderOneAreToldApart) {
  const std::string results = ReadExample("SAISON.DAT");
  const std::vector<std::string> alone = ReportsOf(results);
  ASSERT_GT(alone[0].size(), 16384u);
  TempDir dir;
  dir.WriteFile("T.DAT", results);
  dir.WriteFile("in", "T\r");
  // The first run waits for the reader of its game evaluation report, a
  // FIFO with a small buffer.
  ASSERT_EQ(0, ::mkfifo(dir.File("T.PAR").c_str(), 0644));
  const int reader = ::open(dir.File("T.PAR").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  PipedRun wrapper(dir.path(), "",
                   {.command = {"flock", "T.DAT", "sh", "-c",
                                "\"$0\" <in >first.out 2>first.err & first=$!; echo $first >first.pid; "
                                "while [ ! -e go ]; do sleep 0.01; done; "
                                "\"$0\" <in >second.out 2>second.err; echo $? >second.rc; "
                                "wait $first; echo $? >first.rc",
                                QUIRALEN_BINARY}});
  ASSERT_TRUE(AppearsSoon(dir, "first.pid"));
  const int firstPid = std::stoi(dir.ReadFile("first.pid"));
  ASSERT_TRUE(WaitsInSystemCall(firstPid, kWaitForFile));
  dir.WriteFile("go", "");
  const bool secondEnded = AppearsSoon(dir, "second.rc");
  // Read to its end, so that the wrapper ends also when the second run
  // was let in.
  std::string evaluation;
  for (;;) {
    pollfd entry{reader, POLLIN, 0};
    if (::poll(&entry, 1, kHangMs) <= 0) break;
    char piece[4096];
    const ssize_t count = ::read(reader, piece, sizeof piece);
    if (count > 0) {
      evaluation.append(piece, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EAGAIN) {
      break;
    }
  }
  ::close(reader);
  EXPECT_EQ(0, wrapper.Wait(kHangMs).exitCode);
  ASSERT_TRUE(secondEnded);
  EXPECT_EQ("5\n", dir.ReadFile("second.rc"));
  EXPECT_NE(std::string::npos,
            dir.ReadFile("second.err").find("Ein anderer Lauf des Programms arbeitet gerade mit dieser Datei"))
      << dir.ReadFile("second.err");
  EXPECT_EQ("0\n", dir.ReadFile("first.rc")) << dir.ReadFile("first.err");
  EXPECT_EQ(alone[0], evaluation);
  EXPECT_EQ(alone[1], dir.ReadFile("T.LST"));
  EXPECT_EQ(alone[2], dir.ReadFile("T.HTM"));
}

// A child process that holds a lock on the file until it is ended; the
// lock is in place when the constructor returns.
class LockingChild {
 public:
  // `posixRead`: a POSIX read lock of the whole file; otherwise flock(1)
  // takes the lock and ends, and `sleep` holds it on (its command runs in
  // the same process as the shell that started flock).
  LockingChild(const std::string& file, bool posixRead) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      if (posixRead) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        struct flock whole {};
        whole.l_type = F_RDLCK;
        whole.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &whole) != 0) ::_exit(1);
        if (::write(ready[1], "x", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
      }
      ::dup2(ready[1], 8);
      const std::string script = "exec 9<\"$0\" && flock -n 9 && echo >&8 && exec 8>&- sleep 60";
      ::execlp("sh", "sh", "-c", script.c_str(), file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    char byte;
    locked_ = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // The shell has become `sleep`.
    for (int wait = 0; !posixRead && wait < 500 && Command() != "sleep\n"; ++wait) ::usleep(10000);
  }
  ~LockingChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool locked() const { return locked_; }
  int pid() const { return pid_; }
  std::string Command() const {
    std::string comm;
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/comm").c_str(), "r");
    if (file == nullptr) return comm;
    char line[64];
    if (std::fgets(line, sizeof line, file) != nullptr) comm = line;
    std::fclose(file);
    return comm;
  }

 private:
  int pid_ = -1;
  bool locked_ = false;
};

// The process named for a lock is the one that holds the lock that blocks
// the run, now: not a process with a POSIX read lock on the file (which
// never blocks a flock), not the process that took the lock and has ended
// since (its number may be another's by now), and no one at all when no
// process holds it through a descriptor (a descriptor on its way through
// a socket), which the explanation says without a name.
TEST(LockHolder, IsTheProcessThatHoldsTheBlockingLockNow) {
  // The system lists the locks taken on one processor in one list: all on
  // this one, so that the read locks before and after the flock surround
  // its line.
  cpu_set_t saved;
  ASSERT_EQ(0, ::sched_getaffinity(0, sizeof saved, &saved));
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(::sched_getcpu(), &one);
  ASSERT_EQ(0, ::sched_setaffinity(0, sizeof one, &one));
  {
    SCOPED_TRACE("POSIX read locks beside the flock of this process");
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    LockingChild before(dir.File("T.DAT"), true);
    ASSERT_TRUE(before.locked());
    const int own = ::open(dir.File("T.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(0, ::flock(own, LOCK_EX | LOCK_NB));
    LockingChild after(dir.File("T.DAT"), true);
    ASSERT_TRUE(after.locked());
    const RunOutcome refused = RunPiped(dir.path(), "T\r");
    ::close(own);
    ExpectRuntimeError(5, refused);
    EXPECT_NE(std::string::npos,
              refused.stderrBytes.find("Prozessnummer " + std::to_string(::getpid()) + ")"))
        << refused.stderrBytes;
    ExpectNoReports(dir, "T");
  }
  ASSERT_EQ(0, ::sched_setaffinity(0, sizeof saved, &saved));
  {
    SCOPED_TRACE("the process that took the lock has ended; sleep holds it");
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    LockingChild sleeper(dir.File("T.DAT"), false);
    ASSERT_TRUE(sleeper.locked());
    ASSERT_EQ("sleep\n", sleeper.Command());
    const RunOutcome refused = RunPiped(dir.path(), "T\r");
    ExpectRuntimeError(5, refused);
    EXPECT_NE(std::string::npos,
              refused.stderrBytes.find("(„sleep“, Prozessnummer " + std::to_string(sleeper.pid()) + ")"))
        << refused.stderrBytes;
  }
  {
    SCOPED_TRACE("the lock's only descriptor is in a socket");
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    int pair[2];
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair));
    int fd = ::open(dir.File("T.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(0, ::flock(fd, LOCK_EX | LOCK_NB));
    char byte = 'x';
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
    ASSERT_EQ(1, ::sendmsg(pair[0], &message, 0));
    ::close(fd);
    const RunOutcome refused = RunPiped(dir.path(), "T\r");
    ::close(pair[0]);
    ::close(pair[1]);
    ExpectRuntimeError(5, refused);
    EXPECT_NE(std::string::npos,
              refused.stderrBytes.find("Die Datei ist von einem anderen Prozess gesperrt (welcher "
                                       "Prozess die Sperre hält, lässt sich nicht feststellen)"))
        << refused.stderrBytes;
    EXPECT_EQ(std::string::npos, refused.stderrBytes.find("Prozessnummer")) << refused.stderrBytes;
  }
}

// A report that no one may write (chmod 444: a list kept on purpose) is
// refused with 5 and explained as write-protected, also when the run has
// the right to write it anyway (root); it and the reports after it stay
// as they were. A report that its owner may write is written as before.
TEST(ReadOnlyReport, IsRefusedAlsoForRoot) {
  const std::vector<std::string> alone = ReportsOf(kSmallRun);
  struct Case {
    int report;  // index in kReportExtensions
    mode_t mode;
    int exitCode;
  };
  const Case cases[] = {{0, 0444, 5}, {2, 0444, 5}, {1, 0400, 5}, {0, 0644, 0}, {2, 0200, 0}};
  for (const Case& c : cases) {
    const std::string name = "T" + kReportExtensions[c.report];
    SCOPED_TRACE(name + " with mode " + std::to_string(c.mode));
    TempDir dir;
    dir.WriteFile("T.DAT", kSmallRun);
    dir.WriteFile(name, "Veröffentlicht\r\n");
    ASSERT_EQ(0, ::chmod(dir.File(name).c_str(), c.mode));
    const RunOutcome outcome = RunPiped(dir.path(), "T\r");
    struct stat info;
    ASSERT_EQ(0, ::stat(dir.File(name).c_str(), &info));
    EXPECT_EQ(c.mode, info.st_mode & 07777);
    if (c.exitCode == 0) {
      EXPECT_EQ(0, outcome.exitCode) << outcome.stderrBytes;
      EXPECT_EQ("", outcome.stdoutBytes);
      for (int i = 0; i < 3; ++i) {
        ::chmod(dir.File("T" + kReportExtensions[i]).c_str(), 0644);
        EXPECT_EQ(alone[i], dir.ReadFile("T" + kReportExtensions[i]));
      }
      continue;
    }
    ExpectRuntimeError(5, outcome);
    EXPECT_NE(std::string::npos,
              outcome.stderrBytes.find(name + ": Fehler 005: Die Datei kann nicht angelegt werden. Die Datei „"))
        << outcome.stderrBytes;
    EXPECT_NE(std::string::npos, outcome.stderrBytes.find("“ ist schreibgeschützt.")) << outcome.stderrBytes;
    ::chmod(dir.File(name).c_str(), 0644);
    EXPECT_EQ("Veröffentlicht\r\n", dir.ReadFile(name));
    for (int i = 0; i < c.report; ++i) EXPECT_EQ(alone[i], dir.ReadFile("T" + kReportExtensions[i]));
    for (int i = c.report + 1; i < 3; ++i) EXPECT_FALSE(dir.Exists("T" + kReportExtensions[i]));
    EXPECT_EQ(kSmallRun, dir.ReadFile("T.DAT"));
  }
}

}  // namespace
