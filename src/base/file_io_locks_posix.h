// The locks of a POSIX system's files: the results file's lock for the
// run (with a lock that the caller handed down), the lock of the run's own
// beside the caller's, and who holds a lock that refused the run.
#ifndef QUIRALEN_BASE_FILE_IO_LOCKS_POSIX_H_
#define QUIRALEN_BASE_FILE_IO_LOCKS_POSIX_H_

#include <sys/stat.h>

#include <string>

#include "base/file_io.h"

namespace posix {

/// Which lock refused a file.
enum class LockKind {
  kFlock,    // the whole file's flock: another process, or another run
  kRunLock,  // the run's own lock beside the caller's: another run under
             // the same caller's lock
};

/// What locking the results file gave.
struct ResultsLock {
  bool refused = false;
  LockKind kind = LockKind::kFlock;  // the lock that refused it
  int runLockFd = -1;  // the descriptor that holds the run's own lock, or -1
};

/// Locks the results file open on `fd` for the run: its exclusive flock,
/// or, when the caller holds the file's flock through a descriptor it
/// handed down (flock FILE command), the caller's lock, never converted or
/// dropped, and a lock of the run's own beside it, so that two runs under
/// one caller's lock are told apart. A file system without locks lets the
/// run go on.
ResultsLock LockResultsFile(int fd, const struct stat& file);

/// The process that holds, now, a lock of that kind on the named file that
/// is not this process's own; none (pid 0) when it cannot be known.
LockHolder FindLockHolder(const std::string& name, LockKind kind);

}  // namespace posix

#endif  // QUIRALEN_BASE_FILE_IO_LOCKS_POSIX_H_
