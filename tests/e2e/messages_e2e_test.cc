// What a failed run says, end to end: the runtime error line reaches
// standard output whole also when the write is interrupted, and a report
// that cannot be opened is explained for what it is.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/test_files.h"

namespace {

constexpr int kHangMs = 20000;

// Standard output a pipe that is full when the run ends with error 2 (no
// results file): the line waits in write, a signal the program handles
// (a change of the window's size) interrupts that write, and the line must
// still arrive once the pipe is read.
TEST(RuntimeErrorLine, ArrivesWholeAfterAnInterruptedWrite) {
  TempDir dir;
  dir.WriteFile("keys", "T\r");
  int out[2];
  ASSERT_EQ(0, ::pipe2(out, O_CLOEXEC));
  ASSERT_GT(::fcntl(out[1], F_SETPIPE_SZ, 4096), 0);
  ASSERT_EQ(0, ::fcntl(out[1], F_SETFL, O_NONBLOCK));
  const std::string filler(4096, 'x');
  std::size_t filled = 0;
  for (ssize_t n; (n = ::write(out[1], filler.data(), filler.size())) > 0;) filled += static_cast<std::size_t>(n);
  ASSERT_EQ(EAGAIN, errno);
  ASSERT_EQ(0, ::fcntl(out[1], F_SETFL, 0));  // the run's writes wait

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    const int in = ::open(dir.File("keys").c_str(), O_RDONLY);
    const int err = ::open("/dev/null", O_WRONLY);
    if (in < 0 || err < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err, 2);
    ::execl(QUIRALEN_BINARY, QUIRALEN_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ASSERT_TRUE(WaitsInSystemCall(child, "1"));  // write
  ::kill(child, SIGWINCH);
  ::usleep(200000);  // a program that gives up on the line has ended by now

  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(2, WEXITSTATUS(status));
  ASSERT_GE(got.size(), filled);
  EXPECT_EQ(filler.substr(0, filled), got.substr(0, filled));
  EXPECT_TRUE(std::regex_match(got.substr(filled), std::regex(ErrorPattern(2) + "\r\n")))
      << testing::PrintToString(got.substr(filled));
}

// A FIFO that no one reads as a report: its opening fails, and the
// explanation says so and what the file is; the number stays 152.
TEST(ReportOnAFifoWithoutAReader, IsExplainedAsAFifoThatCouldNotBeOpened) {
  TempDir dir;
  dir.WriteFile("T.DAT", ReadExample("BEISPIEL.DAT"));
  ASSERT_EQ(0, ::mkfifo(dir.File("T.LST").c_str(), 0644));
  PipedRun run(dir.path(), "T\r");
  const RunOutcome outcome = run.Wait(kHangMs);
  ExpectRuntimeError(152, outcome);
  EXPECT_EQ("T.LST: Fehler 152: Die Datei kann nicht geöffnet werden. Sie ist eine FIFO (eine "
            "benannte Pipe), aus der gerade kein Programm liest; ohne Leser kann sie nicht zum "
            "Schreiben geöffnet werden.\n",
            outcome.stderrBytes);
}

}  // namespace
