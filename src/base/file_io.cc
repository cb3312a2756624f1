#include "base/file_io.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/runtime_error.h"

namespace {

// The runtime error number for a failed read, write or close.
int TransferErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    case EROFS:
      return 150;  // write-protected
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return 152;  // drive not ready
    case EACCES:
    case EPERM:
      return 5;
    default:
      return 162;  // general device failure
  }
}

// The runtime error number for a failed open (reading) or create (writing).
int OpenErrorNumber(int errnoValue, bool creating) {
  switch (errnoValue) {
    case ENOENT:
      return creating ? 3 : 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return 5;
    case EROFS:
      return 150;  // write-protected
    default:
      return TransferErrorNumber(errnoValue);
  }
}

using file_io_site::kAtOpen;
constexpr Site kAtOpenDirectory{unit::kFileIo, 0x0002};
constexpr Site kAtRead{unit::kFileIo, 0x0003};
using file_io_site::kAtCreate;
constexpr Site kAtWrite{unit::kFileIo, 0x0006};
constexpr Site kAtCloseOutput{unit::kFileIo, 0x0007};
using file_io_site::kAtCreateResultsFile;
constexpr Site kAtEmpty{unit::kFileIo, 0x0009};
using file_io_site::kAtReadBound;
using file_io_site::kAtLocked;
using file_io_site::kAtCreateTerminal;
using file_io_site::kAtCreateFifo;

// A long read goes in pieces of this size, so that a break is heard
// between them.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

InterruptCheck interruptCheck = nullptr;

// Acts on a break, if there was one; otherwise the caller waits again.
void CheckInterrupt() {
  if (interruptCheck != nullptr) interruptCheck();
}

// Gives the signal mask back when a wait ends, also when a break ends it.
class SignalMaskBack {
 public:
  explicit SignalMaskBack(const sigset_t& mask) : mask_(mask) {}
  ~SignalMaskBack() { ::sigprocmask(SIG_SETMASK, &mask_, nullptr); }
  SignalMaskBack(const SignalMaskBack&) = delete;
  SignalMaskBack& operator=(const SignalMaskBack&) = delete;

 private:
  sigset_t mask_;
};

// Waits until the file is ready for `events` (a FIFO whose other end is
// slow or not there yet). A break pressed at any moment ends the wait: the
// break signal is held back from the look at the break flag until ppoll
// lets it in, so one that comes in between still wakes the wait.
void WaitUntilReady(int fd, short events) {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  for (;;) {
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &interrupt, &previous);
    SignalMaskBack back(previous);
    CheckInterrupt();
    pollfd entry{fd, events, 0};
    int ready = ::ppoll(&entry, 1, nullptr, &previous);
    // Ready, or a fault that the read or write itself will report.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
  }
}

// The descriptor belongs to the file system, which keeps it open for the
// rest of the run.
class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  std::string ReadAll() override {
    // A regular file is read into a buffer of its size, one byte more for
    // the read that finds the end, and is never copied; one that grows
    // meanwhile, and anything else, grows the buffer as it comes, up to a
    // fixed bound.
    std::size_t room = 65536;
    std::size_t limit = kMaxUnsizedInput;
    bool regular = false;
    struct stat info;
    if (::fstat(fd_, &info) == 0) regular = S_ISREG(info.st_mode);
    if (regular) {
      room = static_cast<std::size_t>(info.st_size) + 1;
      limit += static_cast<std::size_t>(info.st_size);
    }
    std::string bytes(room, '\0');
    std::size_t size = 0;
    for (;;) {
      if (size == bytes.size()) {
        if (size > limit) RaiseRuntimeError(203, kAtReadBound);
        // Doubling for a pipe; a growing regular file, already as large as
        // it was, grows in steps.
        std::size_t more = regular ? std::size_t{16} << 20 : std::max<std::size_t>(size, 65536);
        bytes.resize(std::min(size + more, limit + 1));
      }
      std::size_t piece = std::min(bytes.size() - size, kReadPiece);
      ssize_t got = ::read(fd_, bytes.data() + size, piece);
      if (got < 0) {
        if (errno == EINTR) {
          CheckInterrupt();
          continue;
        }
        if (errno == EAGAIN) {
          WaitUntilReady(fd_, POLLIN);
          continue;
        }
        RaiseRuntimeError(errno == EISDIR ? 5 : TransferErrorNumber(errno),
                          kAtRead);
      }
      if (got == 0) {
        bytes.resize(size);
        return bytes;
      }
      size += static_cast<std::size_t>(got);
      CheckInterrupt();
    }
  }
  // The file stays open until the run ends: its lock keeps a second run on
  // the same base away, and its inode cannot be given to a report.
  void Close() override {}

 private:
  int fd_;
};

// Blocks handed to Write are collected and reach the file system some at a
// time, in one system call; the file always ends with the whole blocks that
// were taken: a block that a full disk takes only in part is cut off again.
class PosixOutputFile : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) { pending_.reserve(kGather); }
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void Write(const char* bytes, std::size_t count) override {
    pending_.append(bytes, count);
    blockEnds_.push_back(pending_.size());
    if (pending_.size() >= kGather) WritePending(true);
  }
  void KeepWrittenBlocks() override {
    // The run is ending: a FIFO whose reader takes nothing more must not
    // keep it waiting (the file was opened without waiting).
    try {
      WritePending(false);
    } catch (const RuntimeError&) {
      // The run is ending with another error; the file keeps what fitted.
    }
  }
  void Close() override {
    WritePending(true);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) RaiseRuntimeError(TransferErrorNumber(errno), kAtCloseOutput);
  }

 private:
  static constexpr std::size_t kGather = 64 * 1024;

  // A write that waits (a FIFO whose reader is slow) hears a break while
  // the run goes on; when the run is already ending, an interrupted write
  // gives up and the file keeps what it took.
  void WritePending(bool breakable) {
    std::size_t done = 0;
    while (done < pending_.size()) {
      ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
      if (put < 0 && errno == EAGAIN && breakable) {
        // A FIFO whose reader is slow: wait for room, hearing a break.
        Taken(done);
        done = 0;
        WaitUntilReady(fd_, POLLOUT);
        continue;
      }
      if (put < 0 && errno == EINTR) {
        if (!breakable) {
          Dropped(done);
          return;
        }
        // What went out stays out: the break leaves only the rest pending.
        Taken(done);
        done = 0;
        CheckInterrupt();
        continue;
      }
      if (put <= 0) {
        int number = put < 0 ? TransferErrorNumber(errno) : 101;
        // Back to the end of the last block that was taken whole.
        std::size_t kept = 0;
        for (std::size_t end : blockEnds_) {
          if (end > done) break;
          kept = end;
        }
        if (kept != done) ::ftruncate(fd_, written_ + static_cast<off_t>(kept));
        Dropped(kept);
        RaiseRuntimeError(number, kAtWrite);
      }
      done += static_cast<std::size_t>(put);
    }
    Dropped(done);
  }

  // The first `count` bytes are in the file and leave the pending bytes.
  void Taken(std::size_t count) {
    written_ += static_cast<off_t>(count);
    pending_.erase(0, count);
    std::size_t kept = 0;
    for (std::size_t end : blockEnds_) {
      if (end > count) blockEnds_[kept++] = end - count;
    }
    blockEnds_.resize(kept);
  }
  // The first `count` bytes are in the file; nothing stays pending.
  void Dropped(std::size_t count) {
    written_ += static_cast<off_t>(count);
    pending_.clear();
    blockEnds_.clear();
  }

  int fd_;
  off_t written_ = 0;               // bytes in the file
  std::string pending_;             // blocks not yet in the file
  std::vector<std::size_t> blockEnds_;  // where each pending block ends
};

// What the explanations of a failed open ask of the system's files; the
// POSIX file system answers with these.
namespace posix {

bool IsDirectoryName(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool NameExists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0;
}

// True when the permissions deny the access (not when the name is missing).
bool Denied(const std::string& name, int mode) {
  return ::access(name.c_str(), mode) != 0 && errno == EACCES;
}

Protection ProtectionOf(const std::string& name, bool creating) {
  const std::string directory = DirectoryOf(name);
  // The directory first: without its search permission the file itself
  // cannot be looked at.
  if (Denied(directory, X_OK)) return Protection::kDirectory;
  if (NameExists(name)) {
    return Denied(name, creating ? W_OK : R_OK) ? Protection::kFile : Protection::kUnknown;
  }
  return creating && Denied(directory, W_OK) ? Protection::kDirectory : Protection::kUnknown;
}

// The name from the root, made from the name's steps alone.
std::string LexicalFullName(const std::string& name) {
  std::string joined = name;
  if (name.empty() || name[0] != '/') {
    std::vector<char> directory(4096);
    if (::getcwd(directory.data(), directory.size()) == nullptr) return name;
    joined = std::string(directory.data()) + "/" + name;
  }
  // Step by step: "." stays, ".." goes back one, empty steps vanish.
  std::vector<std::string> steps;
  std::string::size_type at = 0;
  while (at <= joined.size()) {
    std::string::size_type slash = joined.find('/', at);
    if (slash == std::string::npos) slash = joined.size();
    std::string step = joined.substr(at, slash - at);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = slash + 1;
  }
  std::string full;
  for (const std::string& step : steps) full += "/" + step;
  return full.empty() ? "/" : full;
}

// The name with every link and step resolved by the system; "" when it
// cannot be resolved.
std::string ResolvedName(const std::string& name) {
  char* real = ::realpath(name.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string full = real;
  std::free(real);
  return full;
}

std::string FullFileName(const std::string& name) {
  // The directory as the system finds it: a ".." after a symbolic link
  // goes up from where the link leads, not back over the link's name.
  const std::string::size_type slash = name.find_last_of('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  // A name that ends in a directory's own step is that directory.
  const bool directoryItself = last.empty() || last == "." || last == "..";
  std::string full = ResolvedName(directoryItself ? (name.empty() ? "." : name) : DirectoryOf(name));
  if (full.empty()) return LexicalFullName(name);
  if (directoryItself) return full;
  if (full.back() != '/') full += '/';
  return full + last;
}

PathFault FindPathFault(const std::string& name) {
  // Each directory on the way, as the system takes the steps up to it.
  for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    if (slash == 0 || name[slash - 1] == '/') continue;
    const std::string part = name.substr(0, slash);
    struct stat info;
    if (::stat(part.c_str(), &info) != 0) {
      if (errno == ELOOP) return {PathFault::Kind::kLoop, part};
      if (errno == ENOENT) return {PathFault::Kind::kMissing, part};
      return {};
    }
    if (!S_ISDIR(info.st_mode)) return {PathFault::Kind::kNotDirectory, part};
  }
  struct stat info;
  if (::stat(name.c_str(), &info) != 0 && errno == ELOOP) return {PathFault::Kind::kLoop, name};
  return {};
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.push_back(entryName);
  }
  ::closedir(listing);
  return names;
}

}  // namespace posix

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    // No file has a NUL byte in its name; the system would see only the
    // part in front of it.
    if (name.find('\0') != std::string::npos) RaiseRuntimeError(2, kAtOpen);
    // The file of an earlier run in this process is done with.
    LetGoOfResultsFile();
    // Opened without waiting: a FIFO without a writer would wait in open,
    // where a break that came just before it would not be heard. It waits
    // for its writer below, and its reads wait for more where a break is
    // heard. A terminal opened here never becomes the run's own.
    int fd;
    do {
      fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      int error = errno;
      // A missing file in a missing directory is "path not found".
      if (error == ENOENT && !posix::IsDirectoryName(DirectoryOf(name))) {
        RaiseRuntimeError(3, kAtOpen);
      }
      RaiseRuntimeError(OpenErrorNumber(error, false), kAtOpen);
    }
    struct stat info;
    if (::fstat(fd, &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        RaiseRuntimeError(5, kAtOpenDirectory);
      }
      // One run per base at a time: another run that holds the lock is
      // writing the reports of this file. A device is one for the whole
      // machine (/dev/zero) and no run's own, so it is not locked; a file
      // system that has no locks lets the run go on as before.
      if (!S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode) &&
          ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        RaiseRuntimeError(5, kAtLocked);
      }
      // Until a writer has sent something or has gone again, a read would
      // find the end at once.
      if (S_ISFIFO(info.st_mode)) {
        try {
          WaitUntilReady(fd, POLLIN);
        } catch (...) {
          ::close(fd);
          throw;
        }
      }
    }
    resultsFd_ = fd;
    return std::make_unique<PosixInputFile>(fd);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    if (name.find('\0') != std::string::npos) RaiseRuntimeError(3, kAtCreate);
    // Opened without emptying it, so that a report that turns out to be
    // the results file is left alone; without waiting, so that a FIFO that
    // no one reads fails at once (ENXIO) instead of hanging; and never as
    // the run's terminal.
    int fd;
    do {
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int error = errno;
      // Not ready is all that ENXIO says; a FIFO that no one reads is why.
      struct stat named;
      if (error == ENXIO && ::stat(name.c_str(), &named) == 0 && S_ISFIFO(named.st_mode)) {
        RaiseRuntimeError(152, kAtCreateFifo);
      }
      RaiseRuntimeError(OpenErrorNumber(error, true), kAtCreate);
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
      int error = errno;
      ::close(fd);
      RaiseRuntimeError(TransferErrorNumber(error), kAtCreate);
    }
    // The results file is still open: its device and inode are its own
    // even when its name now leads to another file.
    struct stat results;
    if (resultsFd_ >= 0 && ::fstat(resultsFd_, &results) == 0 &&
        info.st_dev == results.st_dev && info.st_ino == results.st_ino) {
      ::close(fd);
      RaiseRuntimeError(5, kAtCreateResultsFile);
    }
    // A report on a terminal would write the names' bytes, escape
    // sequences and all, to a screen.
    if (S_ISCHR(info.st_mode) && ::isatty(fd) == 1) {
      ::close(fd);
      RaiseRuntimeError(5, kAtCreateTerminal);
    }
    // Only a regular file is emptied; a device or a FIFO has nothing to
    // empty, as with O_TRUNC.
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
      int error = errno;
      ::close(fd);
      RaiseRuntimeError(OpenErrorNumber(error, true), kAtEmpty);
    }
    // The file stays open without waiting: a write that finds a FIFO full
    // waits for room where a break is heard at once.
    return std::make_unique<PosixOutputFile>(fd);
  }

  bool ReadsRegularFile() const override {
    struct stat info;
    return resultsFd_ >= 0 && ::fstat(resultsFd_, &info) == 0 && S_ISREG(info.st_mode);
  }

  bool IsDirectoryName(const std::string& name) override { return posix::IsDirectoryName(name); }
  bool NameExists(const std::string& name) override { return posix::NameExists(name); }
  std::string FullFileName(const std::string& name) override { return posix::FullFileName(name); }
  PathFault FindPathFault(const std::string& name) override { return posix::FindPathFault(name); }
  std::vector<std::string> DirectoryEntries(const std::string& directory) override {
    return posix::DirectoryEntries(directory);
  }
  Protection ProtectionOf(const std::string& name, bool creating) override {
    return posix::ProtectionOf(name, creating);
  }

 private:
  void LetGoOfResultsFile() {
    if (resultsFd_ >= 0) ::close(resultsFd_);
    resultsFd_ = -1;
  }

  // The results file, open from its opening to the end of the run (or to
  // the next run of this process); a report must never be that file.
  int resultsFd_ = -1;
};

PosixFileSystem posixFileSystem;
FileSystem* fileSystemInUse = &posixFileSystem;

}  // namespace

void SetInterruptCheck(InterruptCheck check) { interruptCheck = check; }

void OpenStandardDescriptors() {
  // The lowest free descriptor is taken: each closed one of 0, 1, 2 in turn.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

std::string DirectoryOf(const std::string& name) {
  std::string::size_type slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

FileSystem& TheFileSystem() { return *fileSystemInUse; }

void SetFileSystem(FileSystem* fileSystem) {
  fileSystemInUse = fileSystem != nullptr ? fileSystem : &posixFileSystem;
}

