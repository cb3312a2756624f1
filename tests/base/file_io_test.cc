// The operating system's files: what a report may never be, what never
// waits, how much is read, and where a break is heard.
#include "base/file_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A file that another run holds locked is refused at once; the file read
// holds the lock until the next file is read.
TEST(PosixFileSystem, AFileLockedByAnotherRunIsRefusedAtOnce) {
  TempDir dir;
  dir.WriteFile("T.DAT", "data\r\n");
  dir.WriteFile("U.DAT", "other\r\n");
  const std::string name = dir.File("T.DAT");
  int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(0, ::flock(other, LOCK_EX | LOCK_NB));
  std::optional<RuntimeError> error = ErrorOf([&] { TheFileSystem().OpenForReading(name); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(5, error->number);
  EXPECT_TRUE(error->site == file_io_site::kAtLocked);
  ::close(other);

  EXPECT_EQ("data\r\n", ReadThrough(name));
  other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(0, ::flock(other, LOCK_EX | LOCK_NB));
  EXPECT_EQ("other\r\n", ReadThrough(dir.File("U.DAT")));
  EXPECT_EQ(0, ::flock(other, LOCK_EX | LOCK_NB));
  ::close(other);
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
