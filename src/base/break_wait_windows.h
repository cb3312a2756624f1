// How the Windows build waits for a read that may take for ever (a pipe
// whose writer is slow, a device): the read is made by a thread of its own,
// and the wait is for that thread and for the break at once, so that
// Ctrl-C and Ctrl-Break end the run at once, as a POSIX build's wait does.
#ifndef QUIRALEN_BASE_BREAK_WAIT_WINDOWS_H_
#define QUIRALEN_BASE_BREAK_WAIT_WINDOWS_H_

#include <windows.h>

#include <memory>
#include <string>

/// The event that the console's control handler sets at Ctrl-C and
/// Ctrl-Break (made at the first call, set for good).
HANDLE BreakEvent();

/// One read from a handle at a time, made by a thread of its own. A read
/// that is still under way when it goes is cancelled and left to its
/// thread, which keeps what it needs.
class WaitingRead {
 public:
  enum class Result { kDone, kTimeout, kBreak };

  explicit WaitingRead(HANDLE handle) : handle_(handle) {}
  ~WaitingRead();
  WaitingRead(const WaitingRead&) = delete;
  WaitingRead& operator=(const WaitingRead&) = delete;

  /// Starts a read of at most `size` bytes unless one is under way, and
  /// waits for it at most timeoutMs (INFINITE: without limit); kBreak as
  /// soon as the break event is set, when hearBreak, with the read still
  /// under way.
  Result Wait(DWORD size, DWORD timeoutMs, bool hearBreak = true);

  /// After kDone: what ReadFile returned, its error and the bytes.
  bool ok() const { return done_.ok; }
  DWORD error() const { return done_.error; }
  const std::string& bytes() const { return done_.bytes; }

 private:
  struct Request {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string bytes;
    bool ok = false;
    DWORD error = 0;
  };
  static DWORD WINAPI Run(void* request);

  HANDLE handle_;
  HANDLE thread_ = nullptr;
  std::shared_ptr<Request> request_;
  Request done_;
};

/// ReadFile for a handle that may keep the read waiting: a break meanwhile
/// ends the run (CheckInterrupt); true and the count as ReadFile gives
/// them, the error (false) in GetLastError.
bool ReadHearingBreak(HANDLE handle, char* into, DWORD size, DWORD& got);

#endif  // QUIRALEN_BASE_BREAK_WAIT_WINDOWS_H_
