#include "run/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "run/runtime_error.h"

namespace {

constexpr Site kAtOpen{unit::kFileIo, 0x0001};
constexpr Site kAtOpenDirectory{unit::kFileIo, 0x0002};
constexpr Site kAtRead{unit::kFileIo, 0x0003};
constexpr Site kAtCloseInput{unit::kFileIo, 0x0004};
constexpr Site kAtCreate{unit::kFileIo, 0x0005};
constexpr Site kAtWrite{unit::kFileIo, 0x0006};
constexpr Site kAtCloseOutput{unit::kFileIo, 0x0007};

// The directory part of a name ("." when it has none).
std::string DirectoryOf(const std::string& name) {
  std::string::size_type slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string ReadAll() override {
    // A regular file is read into a buffer of its size, one byte more for
    // the read that finds the end; anything else (and a file that grows
    // meanwhile) grows the buffer as it comes.
    constexpr off_t kLargestFirstRoom = off_t{1} << 30;
    std::size_t room = 16384;
    struct stat info;
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size < kLargestFirstRoom) {
      room = static_cast<std::size_t>(info.st_size) + 1;
    }
    std::string bytes(room, '\0');
    std::size_t size = 0;
    for (;;) {
      if (size == bytes.size()) bytes.resize(2 * bytes.size());
      ssize_t got = ::read(fd_, bytes.data() + size, bytes.size() - size);
      if (got < 0) {
        if (errno == EINTR) continue;
        RaiseRuntimeError(errno == EISDIR ? 5 : TransferErrorNumber(errno),
                          kAtRead);
      }
      if (got == 0) {
        bytes.resize(size);
        return bytes;
      }
      size += static_cast<std::size_t>(got);
    }
  }
  void Close() override {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) RaiseRuntimeError(TransferErrorNumber(errno), kAtCloseInput);
  }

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
    if (pending_.size() >= kGather) WritePending(kAtWrite);
  }
  void KeepWrittenBlocks() override {
    try {
      WritePending(kAtWrite);
    } catch (const RuntimeError&) {
      // The run is ending with another error; the file keeps what fitted.
    }
  }
  void Close() override {
    WritePending(kAtWrite);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) RaiseRuntimeError(TransferErrorNumber(errno), kAtCloseOutput);
  }

 private:
  static constexpr std::size_t kGather = 64 * 1024;

  void WritePending(Site site) {
    std::size_t done = 0;
    while (done < pending_.size()) {
      ssize_t put = ::write(fd_, pending_.data() + done, pending_.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        int number = put < 0 ? TransferErrorNumber(errno) : 101;
        // Back to the end of the last block that was taken whole.
        std::size_t kept = 0;
        for (std::size_t end : blockEnds_) {
          if (end > done) break;
          kept = end;
        }
        if (kept != done) ::ftruncate(fd_, written_ + static_cast<off_t>(kept));
        written_ += static_cast<off_t>(kept);
        pending_.clear();
        blockEnds_.clear();
        RaiseRuntimeError(number, site);
      }
      done += static_cast<std::size_t>(put);
    }
    written_ += static_cast<off_t>(done);
    pending_.clear();
    blockEnds_.clear();
  }

  int fd_;
  off_t written_ = 0;               // bytes in the file
  std::string pending_;             // blocks not yet in the file
  std::vector<std::size_t> blockEnds_;  // where each pending block ends
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      int error = errno;
      // A missing file in a missing directory is "path not found".
      if (error == ENOENT) {
        struct stat info;
        std::string directory = DirectoryOf(name);
        if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
          RaiseRuntimeError(3, kAtOpen);
        }
      }
      RaiseRuntimeError(OpenErrorNumber(error, false), kAtOpen);
    }
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(fd);
      RaiseRuntimeError(5, kAtOpenDirectory);
    }
    return std::make_unique<PosixInputFile>(fd);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) RaiseRuntimeError(OpenErrorNumber(errno, true), kAtCreate);
    return std::make_unique<PosixOutputFile>(fd);
  }
};

PosixFileSystem posixFileSystem;
FileSystem* fileSystemInUse = &posixFileSystem;

}  // namespace

FileSystem& TheFileSystem() { return *fileSystemInUse; }

void SetFileSystem(FileSystem* fileSystem) {
  fileSystemInUse = fileSystem != nullptr ? fileSystem : &posixFileSystem;
}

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
