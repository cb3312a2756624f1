// The locks of a POSIX system's files. What the system says about them
// comes from /proc: /proc/locks lists every lock ("1: FLOCK  ADVISORY
// WRITE 1234 08:01:5678 0 EOF"; a line with "->" is a process that waits
// for one), and /proc/PID/fdinfo/FD the locks that this one open file
// holds, in the same form after "lock:". The process number in a lock's
// line is the process that took it, which may have ended since (its
// children hold the lock on) or whose number may belong to another process
// now; only the descriptors tell who holds a lock now.
#include "base/file_io_locks_posix.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The byte that the run's own lock covers beside a caller's lock: far
// beyond any results file, so that it meets no lock of another program
// on the text.
constexpr off_t kRunLockStart = off_t{1} << 62;

// One lock as the system lists it.
struct LockLine {
  std::string kind;    // FLOCK, POSIX, OFDLCK, LEASE, ...
  std::string access;  // READ or WRITE
  std::string key;     // the line without its running number
  std::string start;   // the first byte covered
  std::string end;     // the last byte covered, or EOF
};

// Reads a line of /proc/locks or an fdinfo's "lock:" line; false for a
// process that waits, or for a line of another file.
bool ReadLockLine(const std::string& text, const struct stat& file, LockLine* lock) {
  if (text.find("->") != std::string::npos) return false;
  std::istringstream fields(text.rfind("lock:", 0) == 0 ? text.substr(5) : text);
  std::string number, mode, pid, where;
  if (!(fields >> number >> lock->kind >> mode >> lock->access >> pid >> where >> lock->start >>
        lock->end)) {
    return false;
  }
  unsigned major = 0, minor = 0;
  unsigned long long inode = 0;
  if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) return false;
  if (major != major(file.st_dev) || minor != minor(file.st_dev) || inode != file.st_ino) return false;
  lock->key = lock->kind + " " + mode + " " + lock->access + " " + pid + " " + where + " " +
              lock->start + " " + lock->end;
  return true;
}

// The locks on the file that one open file holds (fdinfo), or that the
// whole system holds (/proc/locks).
std::vector<LockLine> LocksIn(const std::string& listing, const struct stat& file) {
  std::vector<LockLine> locks;
  std::ifstream lines(listing);
  std::string line;
  LockLine lock;
  while (std::getline(lines, line)) {
    if (ReadLockLine(line, file, &lock)) locks.push_back(lock);
  }
  return locks;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptors of a process ("self" or a number) that lead to the file.
std::vector<std::string> DescriptorsOf(const std::string& process, const struct stat& file) {
  std::vector<std::string> found;
  const std::string folder = "/proc/" + process + "/fd";
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string fd = entry->d_name;
    struct stat info;
    if (fd == "." || fd == ".." || ::stat((folder + "/" + fd).c_str(), &info) != 0) continue;
    if (SameFile(info, file)) found.push_back(fd);
  }
  ::closedir(listing);
  return found;
}

// The locks of that kind on the file that a process holds now, one for
// each open file (two descriptors of one open file list its lock twice).
std::vector<std::string> LockKeysHeldBy(const std::string& process, const struct stat& file,
                                        const std::string& kind) {
  std::vector<std::string> keys;
  for (const std::string& fd : DescriptorsOf(process, file)) {
    for (const LockLine& lock : LocksIn("/proc/" + process + "/fdinfo/" + fd, file)) {
      if (lock.kind == kind && std::find(keys.begin(), keys.end(), lock.key) == keys.end()) {
        keys.push_back(lock.key);
      }
    }
  }
  return keys;
}

// Takes one of the key out of the list; false when it is not there.
bool TakeOut(std::vector<std::string>& keys, const std::string& key) {
  auto at = std::find(keys.begin(), keys.end(), key);
  if (at == keys.end()) return false;
  keys.erase(at);
  return true;
}

// The descriptor of the run's own lock beside a caller's: the file opened
// anew through the run's descriptor (the same file even when its name
// leads elsewhere now), for reading and writing, since only a write lock
// keeps a second run away; it is never written. -2 when another run under
// the same caller's lock holds it, -1 when it cannot be taken (a file
// that this user may not write, a file system without such locks).
int TakeRunLock(int fd) {
  const std::string again = "/proc/self/fd/" + std::to_string(fd);
  const int own = ::open(again.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own < 0) return -1;
  struct flock run {};
  run.l_type = F_WRLCK;
  run.l_whence = SEEK_SET;
  run.l_start = kRunLockStart;
  run.l_len = 1;
  if (::fcntl(own, F_OFD_SETLK, &run) == 0) return own;
  if (errno == EAGAIN || errno == EACCES) {
    // Only a lock on that very byte is another run's; another program's
    // lock of the whole file covers it too and leaves the caller's lock
    // alone to count.
    struct flock seen = run;
    if (::fcntl(own, F_OFD_GETLK, &seen) == 0 && seen.l_type != F_UNLCK &&
        seen.l_start == kRunLockStart && seen.l_len == 1) {
      ::close(own);
      return -2;
    }
  }
  ::close(own);
  return -1;
}

// The process's command name and whether it runs this very program.
LockHolder Named(const std::string& process) {
  LockHolder holder;
  holder.pid = std::strtol(process.c_str(), nullptr, 10);
  std::ifstream comm("/proc/" + process + "/comm");
  std::getline(comm, holder.command);
  auto program = [](const std::string& of) {
    std::vector<char> target(4096);
    const std::string link = "/proc/" + of + "/exe";
    ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::string();
    return std::string(target.data(), static_cast<std::size_t>(length));
  };
  const std::string own = program("self");
  holder.thisProgram = !own.empty() && program(process) == own;
  return holder;
}

// True when the process holds one of the locks through a descriptor now.
bool HoldsOneOf(const std::string& process, const struct stat& file, const std::string& kind,
                const std::vector<std::string>& keys) {
  for (const std::string& key : LockKeysHeldBy(process, file, kind)) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
  }
  return false;
}

}  // namespace

namespace posix {

ResultsLock LockResultsFile(int fd, const struct stat& file) {
  ResultsLock result;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return result;
  // The caller's locks: those of the descriptors it handed down. They are
  // only looked at; a conversion (flock on such a descriptor) would not be
  // atomic, and a refused one would leave the caller without its lock.
  std::vector<std::string> callers;
  bool exclusive = false;
  long last = ::sysconf(_SC_OPEN_MAX);
  if (last < 0 || last > 65536) last = 65536;
  for (int other = 0; other < last; ++other) {
    struct stat info;
    if (other == fd || ::fstat(other, &info) != 0 || !SameFile(info, file)) continue;
    for (const LockLine& lock : LocksIn("/proc/self/fdinfo/" + std::to_string(other), file)) {
      if (lock.kind != "FLOCK") continue;
      if (std::find(callers.begin(), callers.end(), lock.key) == callers.end()) callers.push_back(lock.key);
      exclusive = exclusive || lock.access == "WRITE";
    }
  }
  result.refused = true;
  if (callers.empty()) return result;
  if (!exclusive) {
    // A shared lock of the caller's: the run's own shared lock beside it,
    // and no lock of anyone else on the file.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return result;
    std::vector<std::string> ours = callers;
    for (const LockLine& lock : LocksIn("/proc/self/fdinfo/" + std::to_string(fd), file)) {
      if (lock.kind == "FLOCK") ours.push_back(lock.key);
    }
    for (const LockLine& lock : LocksIn("/proc/locks", file)) {
      if (lock.kind == "FLOCK" && !TakeOut(ours, lock.key)) {
        ::flock(fd, LOCK_UN);
        return result;
      }
    }
  }
  // A FIFO opened for writing as well would never see its end.
  const int run = S_ISREG(file.st_mode) ? TakeRunLock(fd) : -1;
  if (run == -2) {
    result.kind = LockKind::kRunLock;
    return result;
  }
  result.refused = false;
  result.runLockFd = run;
  return result;
}

LockHolder FindLockHolder(const std::string& name, LockKind kind) {
  LockHolder none;
  struct stat file;
  if (::stat(name.c_str(), &file) != 0) return none;
  const std::string lockKind = kind == LockKind::kFlock ? "FLOCK" : "OFDLCK";
  const std::string runStart = std::to_string(kRunLockStart);
  // The locks that block: a flock of any access blocks an exclusive one;
  // of the run's own locks only those on their byte. Those that this
  // process holds itself (the caller's) are no one else's.
  std::vector<std::string> ours = LockKeysHeldBy("self", file, lockKind);
  std::vector<LockLine> blocking;
  for (const LockLine& lock : LocksIn("/proc/locks", file)) {
    if (lock.kind != lockKind) continue;
    if (kind == LockKind::kRunLock && (lock.start != runStart || lock.end != runStart)) continue;
    if (!TakeOut(ours, lock.key)) blocking.push_back(lock);
  }
  if (blocking.empty()) return none;
  std::vector<std::string> keys;
  for (const LockLine& lock : blocking) keys.push_back(lock.key);
  // The process that took a lock, when it still holds it; otherwise any
  // process that holds one of them now.
  const std::string self = std::to_string(::getpid());
  for (const LockLine& lock : blocking) {
    std::istringstream fields(lock.key);
    std::string kindField, mode, access, pid;
    fields >> kindField >> mode >> access >> pid;
    if (pid != self && std::strtol(pid.c_str(), nullptr, 10) > 0 &&
        HoldsOneOf(pid, file, lockKind, keys)) {
      return Named(pid);
    }
  }
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return none;
  LockHolder holder;
  while (const dirent* entry = ::readdir(processes)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    if (HoldsOneOf(pid, file, lockKind, keys)) {
      holder = Named(pid);
      break;
    }
  }
  ::closedir(processes);
  return holder;
}

}  // namespace posix
