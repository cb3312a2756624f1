// The operating system's files: what a report may never be, what never
// waits, how much is read, and where a break is heard.
#include "base/file_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"
#include "support/runtime_error_of.h"

namespace {

// Opens and reads a file the way the reader does, and keeps it in mind as
// the results file.
std::string ReadThrough(const std::string& name) {
  std::unique_ptr<InputFile> file = TheFileSystem().OpenForReading(name);
  std::string bytes = file->ReadAll();
  file->Close();
  return bytes;
}

TEST(PosixFileSystem, ACreateThatLeadsToTheFileReadIsRefusedUntouched) {
  enum class Link { kSymbolic, kHard, kSameName };
  for (Link link : {Link::kSymbolic, Link::kHard, Link::kSameName}) {
    SCOPED_TRACE(static_cast<int>(link));
    TempDir dir;
    dir.WriteFile("T.DAT", "data\r\n");
    std::string report = dir.File("T.PAR");
    if (link == Link::kSymbolic) std::filesystem::create_symlink("T.DAT", report);
    if (link == Link::kHard) std::filesystem::create_hard_link(dir.File("T.DAT"), report);
    if (link == Link::kSameName) report = dir.File("T.DAT");
    EXPECT_EQ("data\r\n", ReadThrough(dir.File("T.DAT")));
    EXPECT_EQ(5, RuntimeErrorOf([&] { TheFileSystem().Create(report); }));
    EXPECT_EQ("data\r\n", dir.ReadFile("T.DAT"));
  }
}

// A read-only results file under another name is told as the results
// file, not as a read-only report.
TEST(PosixFileSystem, AReadOnlyResultsFileAsAReportIsTheResultsFile) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  ::chmod(dir.File("T.DAT").c_str(), 0444);
  std::filesystem::create_hard_link(dir.File("T.DAT"), dir.File("T.PAR"));
  EXPECT_EQ("data\r\n", ReadThrough(dir.File("T.DAT")));
  const std::optional<RuntimeError> error = ErrorOf([&] { TheFileSystem().Create(dir.File("T.PAR")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(5, error->number);
  // Unprivileged, the open itself is refused.
  if (RunningAsRoot()) {
    EXPECT_TRUE(error->site == file_io_site::kAtCreateResultsFile);
  }
  EXPECT_EQ("data\r\n", dir.ReadFile("T.DAT"));
}

// Holds an exclusive lock on the file in a process of its own until the
// object goes.
class LockInAnotherProcess {
 public:
  explicit LockInAnotherProcess(const std::string& name) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(name.c_str(), O_RDONLY);
      char byte = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(release[0], &byte, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char byte = 0;
    locked_ = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
  }
  ~LockInAnotherProcess() {
    if (release_ >= 0) ::close(release_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  LockInAnotherProcess(const LockInAnotherProcess&) = delete;
  LockInAnotherProcess& operator=(const LockInAnotherProcess&) = delete;
  bool locked() const { return locked_; }
  pid_t pid() const { return child_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// A file that another process holds locked is refused at once, and the
// holder is named; the file read holds the lock until the next file is
// read.
TEST(PosixFileSystem, AFileLockedByAnotherProcessIsRefusedAtOnce) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  dir.WriteFile("U.DAT", "other\r\n");
  const std::string name = dir.File("T.DAT");
  {
    LockInAnotherProcess other(name);
    ASSERT_TRUE(other.locked());
    std::optional<RuntimeError> error = ErrorOf([&] { TheFileSystem().OpenForReading(name); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(5, error->number);
    EXPECT_TRUE(error->site == file_io_site::kAtLocked);
    const LockHolder holder = TheFileSystem().LockHolderOf(name);
    EXPECT_EQ(other.pid(), holder.pid);
    EXPECT_FALSE(holder.command.empty());
    EXPECT_TRUE(holder.thisProgram);  // a forked copy runs this very program
  }

  EXPECT_EQ("data\r\n", ReadThrough(name));
  {
    LockInAnotherProcess other(name);
    EXPECT_FALSE(other.locked());
  }
  EXPECT_EQ("other\r\n", ReadThrough(dir.File("U.DAT")));
  LockInAnotherProcess other(name);
  EXPECT_TRUE(other.locked());
}

// A report stays locked from its creation to the next file read (the end
// of the run), also after it is closed; one whose lock another process
// holds is refused before anything of it is emptied, and the holder named.
TEST(PosixFileSystem, AReportIsLockedToTheEndOfTheRun) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  dir.WriteFile("T.LST", "alt\r\n");
  EXPECT_EQ("data\r\n", ReadThrough(dir.File("T.DAT")));
  std::unique_ptr<OutputFile> report = TheFileSystem().Create(dir.File("T.PAR"));
  report->Write("neu", 3);
  report->Close();
  {
    LockInAnotherProcess other(dir.File("T.PAR"));
    EXPECT_FALSE(other.locked());
  }
  {
    LockInAnotherProcess other(dir.File("T.LST"));
    ASSERT_TRUE(other.locked());
    std::optional<RuntimeError> error = ErrorOf([&] { TheFileSystem().Create(dir.File("T.LST")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(5, error->number);
    EXPECT_TRUE(error->site == file_io_site::kAtReportLocked);
    EXPECT_EQ(other.pid(), TheFileSystem().LockHolderOf(dir.File("T.LST")).pid);
    EXPECT_EQ("alt\r\n", dir.ReadFile("T.LST"));
  }
  EXPECT_EQ("data\r\n", ReadThrough(dir.File("T.DAT")));
  LockInAnotherProcess other(dir.File("T.PAR"));
  EXPECT_TRUE(other.locked());
}

// A lock that this process already holds through a descriptor of its own
// (one it was handed, as a script that serialises its runs hands it down)
// is the run's lock: the file opens, and stays locked for others.
TEST(PosixFileSystem, ALockHeldThroughAnInheritedDescriptorIsTheRunsOwn) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  dir.WriteFile("U.DAT", "other\r\n");
  const std::string name = dir.File("T.DAT");
  const int inherited = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(inherited, 0);
  ASSERT_EQ(0, ::flock(inherited, LOCK_EX | LOCK_NB));
  EXPECT_EQ("data\r\n", ReadThrough(name));
  {
    LockInAnotherProcess other(name);
    EXPECT_FALSE(other.locked());
  }
  EXPECT_EQ("other\r\n", ReadThrough(dir.File("U.DAT")));
  ::close(inherited);
}

// A results file saved anew under its name during the run (a new file
// renamed over it) has taken the base from the run: no report is created
// or emptied any more.
TEST(PosixFileSystem, NoReportAfterTheResultsFileWasReplaced) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  dir.WriteFile("T.LST", "alt\r\n");
  EXPECT_EQ("data\r\n", ReadThrough(dir.File("T.DAT")));
  dir.WriteFile("T.DAT.neu", "new\r\n");
  std::filesystem::rename(dir.File("T.DAT.neu"), dir.File("T.DAT"));
  for (const char* report : {"T.PAR", "T.LST"}) {
    std::optional<RuntimeError> error = ErrorOf([&] { TheFileSystem().Create(dir.File(report)); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(5, error->number);
    EXPECT_TRUE(error->site == file_io_site::kAtResultsFileReplaced);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("T.PAR")));
  EXPECT_EQ("alt\r\n", dir.ReadFile("T.LST"));
  // Removed instead, the name takes nothing from the run.
  EXPECT_EQ("new\r\n", ReadThrough(dir.File("T.DAT")));
  std::filesystem::remove(dir.File("T.DAT"));
  EXPECT_NE(nullptr, TheFileSystem().Create(dir.File("T.PAR")));
}

// A terminal is no report: refused before anything reaches it.
TEST(PosixFileSystem, ACreateOnATerminalIsRefused) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(0, ::grantpt(master));
  ASSERT_EQ(0, ::unlockpt(master));
  const std::string slave = ::ptsname(master);
  std::optional<RuntimeError> error = ErrorOf([&] { TheFileSystem().Create(slave); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(5, error->number);
  EXPECT_TRUE(error->site == file_io_site::kAtCreateTerminal);
  ::close(master);
}

TEST(PosixFileSystem, CreateEmptiesAnotherFileAndWritesOnDevices) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  dir.WriteFile("T.PAR", std::string(1000, 'x'));
  ReadThrough(dir.File("T.DAT"));
  std::unique_ptr<OutputFile> report = TheFileSystem().Create(dir.File("T.PAR"));
  report->Write("new", 3);
  report->Close();
  EXPECT_EQ("new", dir.ReadFile("T.PAR"));
  std::unique_ptr<OutputFile> null = TheFileSystem().Create("/dev/null");
  null->Write("gone", 4);
  null->Close();
}

TEST(PosixFileSystem, AFifoWithoutAReaderFailsAtOnce) {
  TempDir dir;
  // The file read last is one that stays: a deleted one's inode may come
  // back as the FIFO's.
  dir.WriteFile("T.DAT", "data\r\n");
  ReadThrough(dir.File("T.DAT"));
  ASSERT_EQ(0, ::mkfifo(dir.File("T.PAR").c_str(), 0644));
  const std::optional<RuntimeError> refused = ErrorOf([&] { TheFileSystem().Create(dir.File("T.PAR")); });
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(152, refused->number);
  EXPECT_TRUE(refused->site == file_io_site::kAtCreateFifo);
  // With a reader it is written as any file, and waits again when full.
  int reader = ::open(dir.File("T.PAR").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::unique_ptr<OutputFile> report = TheFileSystem().Create(dir.File("T.PAR"));
  report->Write("abc", 3);
  report->Close();
  char got[8];
  EXPECT_EQ(3, ::read(reader, got, sizeof got));
  EXPECT_EQ("abc", std::string(got, 3));
  ::close(reader);
}

TEST(PosixFileSystem, ANameWithANulByteIsNoFile) {
  TempDir dir;
  dir.WriteFile("T", "data\r\n");
  const std::string name = dir.File("T") + std::string(1, '\0') + ".DAT";
  EXPECT_EQ(2, RuntimeErrorOf([&] { TheFileSystem().OpenForReading(name); }));
  EXPECT_EQ(3, RuntimeErrorOf([&] { TheFileSystem().Create(name); }));
  EXPECT_EQ("data\r\n", dir.ReadFile("T"));
}

TEST(PosixFileSystem, ASourceWithoutEndIsReadUpToTheBound) {
  std::unique_ptr<InputFile> zeros = TheFileSystem().OpenForReading("/dev/zero");
  EXPECT_EQ(203, RuntimeErrorOf([&] { zeros->ReadAll(); }));
}

TEST(PosixFileSystem, ARegularFileIsReadWhole) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 3 * 1024 * 1024 + 7; ++i) bytes += static_cast<char>(i * 31);
  dir.WriteFile("T.DAT", bytes);
  EXPECT_EQ(bytes, ReadThrough(dir.File("T.DAT")));
}

// The check is asked between the pieces of a long read: a break pressed
// while a source keeps coming ends the read there.
struct Interrupted {};
int checks = 0;
TEST(PosixFileSystem, TheInterruptCheckEndsALongRead) {
  checks = 0;
  SetInterruptCheck([] {
    if (++checks == 5) throw Interrupted{};
  });
  std::unique_ptr<InputFile> zeros = TheFileSystem().OpenForReading("/dev/zero");
  EXPECT_THROW(zeros->ReadAll(), Interrupted);
  SetInterruptCheck(nullptr);
  EXPECT_EQ(5, checks);
}

}  // namespace
