// The operating system's files on a POSIX system: opening, locking,
// reading and writing, and the primitives that a report is created from
// (the order of its checks is in report_creation.h); the locks themselves
// are in file_io_locks_posix.cc, what the explanations look up is in
// file_io_lookups_posix.cc.
#include "base/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/break_held_back.h"
#include "base/file_io_locks_posix.h"
#include "base/file_io_lookups_posix.h"
#include "base/file_io_system.h"
#include "base/report_creation.h"
#include "base/runtime_error.h"

namespace {

using namespace file_io_site;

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

// Waits until the file is ready for `events` (a FIFO whose other end is
// slow or not there yet). A break pressed at any moment ends the wait.
void WaitUntilReady(int fd, short events) {
  for (;;) {
    BreakHeldBack held;
    CheckInterrupt();
    int ready = held.Poll(fd, events);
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

// True when the two are the same file.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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
      if (!S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode)) {
        const posix::ResultsLock lock = posix::LockResultsFile(fd, info);
        if (lock.refused) {
          ::close(fd);
          refusedBy_ = lock.kind;
          RaiseRuntimeError(5, kAtLocked);
        }
        runLockFd_ = lock.runLockFd;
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
    resultsName_ = name;
    return std::make_unique<PosixInputFile>(fd);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    return CreateReport(*this, name);
  }

  // A report opened without emptying it (report_creation.h).
  class OpenedPosixReport {
   public:
    OpenedPosixReport(PosixFileSystem& system, int fd, const struct stat& info)
        : system_(system), fd_(fd), info_(info) {}
    OpenedPosixReport(const OpenedPosixReport&) = delete;
    OpenedPosixReport& operator=(const OpenedPosixReport&) = delete;
    ~OpenedPosixReport() {
      if (fd_ >= 0) ::close(fd_);
    }
    bool IsResultsFile() const {
      struct stat results;
      return system_.resultsFd_ >= 0 && ::fstat(system_.resultsFd_, &results) == 0 &&
             SameFile(info_, results);
    }
    bool IsTerminal() const { return S_ISCHR(info_.st_mode) && ::isatty(fd_) == 1; }
    bool IsRegular() const { return S_ISREG(info_.st_mode); }
    bool WasEmpty() const { return info_.st_size == 0; }
    bool Lock() {
      if (system_.LockReport(fd_, info_)) return true;
      system_.refusedBy_ = posix::LockKind::kFlock;
      return false;
    }
    int Empty() {
      return ::ftruncate(fd_, 0) == 0 ? 0 : OpenErrorNumber(errno, true);
    }
    std::unique_ptr<OutputFile> ForWriting() {
      // The file stays open without waiting: a write that finds a FIFO
      // full waits for room where a break is heard at once.
      const int fd = fd_;
      fd_ = -1;
      return std::make_unique<PosixOutputFile>(fd);
    }

   private:
    PosixFileSystem& system_;
    int fd_;
    struct stat info_;
  };

  // What a report is created from (report_creation.h).
  using Report = OpenedPosixReport;
  bool TakesName(const std::string& name) {
    // No file has a NUL byte in its name; the system would see only the
    // part in front of it.
    return name.find('\0') == std::string::npos;
  }
  bool ReportsBegun() const { return !reportLocks_.empty(); }
  bool NamesDevice(const std::string& /*name*/) { return false; }
  ReportNameLook LookAt(const std::string& name) {
    // A file that no one may write has no write bit at all (chmod 444).
    ReportNameLook look;
    struct stat existing, results;
    look.exists = ::stat(name.c_str(), &existing) == 0;
    look.writeProtected = look.exists && S_ISREG(existing.st_mode) && (existing.st_mode & 0222) == 0;
    look.resultsFile = look.writeProtected && resultsFd_ >= 0 &&
                       ::fstat(resultsFd_, &results) == 0 && SameFile(existing, results);
    return look;
  }
  ReportOpening<Report> OpenWithoutEmptying(const std::string& name) {
    // Without waiting (a FIFO that no one reads fails with ENXIO), and
    // never as the run's terminal.
    ReportOpening<Report> opening;
    int fd;
    do {
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      const int error = errno;
      // Not ready is all that ENXIO says; a FIFO that no one reads is why.
      struct stat named;
      opening.fifoWithoutReader =
          error == ENXIO && ::stat(name.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
      opening.errorNumber = OpenErrorNumber(error, true);
      return opening;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
      opening.errorNumber = TransferErrorNumber(errno);
      ::close(fd);
      return opening;
    }
    opening.report = std::make_unique<OpenedPosixReport>(*this, fd, info);
    return opening;
  }
  bool LocksReports() const { return true; }
  void RemoveMadeFile(const std::string& name) { ::unlink(name.c_str()); }

  // The base belongs to the file its name leads to: when an editor has
  // saved the results file anew (a new file renamed over the old one), a
  // run on the new text may already have written its reports, and this
  // run's results are those of the old text. A name that leads nowhere now
  // takes no report from anyone.
  bool ResultsFileReplaced() const {
    struct stat held, named;
    return resultsFd_ >= 0 && ::fstat(resultsFd_, &held) == 0 && S_ISREG(held.st_mode) &&
           ::stat(resultsName_.c_str(), &named) == 0 && !SameFile(held, named);
  }

  bool ReadsRegularFile() const override {
    struct stat info;
    return resultsFd_ >= 0 && ::fstat(resultsFd_, &info) == 0 && S_ISREG(info.st_mode);
  }

  LockHolder LockHolderOf(const std::string& name) override {
    return posix::FindLockHolder(name, refusedBy_);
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
    resultsName_.clear();
    if (runLockFd_ >= 0) ::close(runLockFd_);
    runLockFd_ = -1;
    for (const ReportLock& lock : reportLocks_) {
      if (lock.fd >= 0) ::close(lock.fd);
    }
    reportLocks_.clear();
  }

  // Reports are replaced in place, and a rename of the results file (an
  // editor saving it) gives a run on the new text a lock of its own, on
  // the new inode. What two such runs share is the reports' names: each
  // regular report is locked (flock, exclusive) from before its last check
  // to the end of the run, and the check that the results file was not
  // replaced is made under the first of these locks. A run that passed it
  // read the text that its name leads to, so a run on a newer text began
  // after it and finds the report locked before it writes anything; a run
  // that comes after a newer one's reports finds the name replaced. Once
  // begun, a run writes all its reports from its text. False when another
  // process holds the report's lock; a file system without locks lets the
  // run go on as before.
  bool LockReport(int fd, const struct stat& file) {
    for (const ReportLock& lock : reportLocks_) {
      if (lock.device == file.st_dev && lock.inode == file.st_ino) return true;  // a link to one
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
    // The lock belongs to the open file, which a second descriptor keeps
    // open when the report is closed; where there is no descriptor left
    // for it, the lock ends with the report and the next report is checked
    // again.
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (kept >= 0) reportLocks_.push_back({kept, file.st_dev, file.st_ino});
    return true;
  }

  // The results file, open from its opening to the end of the run (or to
  // the next run of this process); a report must never be that file.
  int resultsFd_ = -1;
  std::string resultsName_;  // the name it was opened by
  // The run's own lock beside a lock that the caller handed down, or -1.
  int runLockFd_ = -1;
  // The lock that refused the last file, for the explanation.
  posix::LockKind refusedBy_ = posix::LockKind::kFlock;
  // The reports locked for the rest of the run.
  struct ReportLock {
    int fd;
    dev_t device;
    ino_t inode;
  };
  std::vector<ReportLock> reportLocks_;
};

}  // namespace

const char kDirectorySeparators[] = "/";

FileSystem& SystemFileSystem() {
  static PosixFileSystem posixFileSystem;
  return posixFileSystem;
}

void OpenStandardDescriptors() {
  // The lowest free descriptor is taken: each closed one of 0, 1, 2 in turn.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}
