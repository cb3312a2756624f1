// The user's terminal on a POSIX system.
//
// The display is the controlling terminal (/dev/tty), so that standard
// output is left to the runtime error message. The driver sends only these
// escape sequences:
//   ESC [ H          cursor to the top left cell (before a clear)
//   ESC [ 2 J        clear the whole terminal
//   ESC [ r ; c H    cursor to row r, column c (1-based; sent by the console)
// and never relies on the terminal's own wrapping or scrolling: the console
// addresses every cell it draws, and only the cells inside the window. Text
// arrives as UTF-8 and goes out in the locale's character set: unchanged on
// a UTF-8 terminal, otherwise in the locale's bytes; a character that does
// not take exactly one cell (TakesOneCell, the judgement of the Windows
// console's driver too) or that the locale's character set does not have
// goes out as "?". After the run a CR LF may follow, so that the shell's
// prompt starts on a line of its own.
//
// Keys come from standard input. When that is a terminal it stays in
// canonical mode without echo for the whole run (a key pressed during the
// computation must not scribble on the picture) and is switched to raw,
// key-by-key input while a line is read. Keys typed but not read are thrown
// away at the end of the run, so that none of them reaches the shell.
//
// The terminal's original modes come back on every way out: the destructor,
// and every signal whose default action ends the process, whose handler
// restores them and then dies of the signal. A stop (Ctrl-Z) gives the
// terminal its modes back for as long as the run is stopped; on continuing,
// the run's modes are set again and the console draws the whole picture
// anew, as it does when the window changes its size. SIGPIPE and SIGXFSZ are
// ignored, so that a report that cannot take its bytes fails its write and
// the run ends with its runtime error. A signal that was ignored when the
// program started stays ignored.
//
// Ctrl-C is the break key: ISIG stays on, and the SIGINT handler only sets a
// flag. It is installed without SA_RESTART, so that it also wakes a read
// that is waiting for a key. The display is written without waiting: when
// the terminal takes nothing (its other side does not read, or its output
// was stopped), the write waits in ppoll with the break let in only there,
// and after a break what does not fit is dropped, so that the run ends at
// once.
#include "console/user_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

#include <climits>
#include <cstdint>
#include <string>

#include "base/break_held_back.h"
#include "base/unicode.h"
#include "base/utf8.h"

namespace {

volatile sig_atomic_t breakPressed = 0;
// Set when the terminal's picture can no longer be trusted: after a stop,
// or when the window has changed its size.
volatile sig_atomic_t redrawRequested = 0;

// The terminal whose modes the run changes, its modes at start-up and the
// run's two modes; read by the signal handlers.
int modeFd = -1;
struct termios savedModes;
struct termios quietModes;
struct termios rawModes;
volatile sig_atomic_t modesSaved = 0;
volatile sig_atomic_t rawInUse = 0;   // the run's modes: raw or quiet
volatile sig_atomic_t modesSet = 0;   // the terminal has the run's modes

// Only the foreground may change the modes of its controlling terminal; a
// background job would be stopped for trying. (Another terminal has no
// foreground for this process and takes the modes at once.)
bool InForeground() {
  pid_t foreground = ::tcgetpgrp(modeFd);
  return foreground < 0 || foreground == ::getpgrp();
}

// Gives the terminal its original modes back, without the keys typed but
// not read. Safe in a signal handler.
void RestoreModes() {
  if (!modesSaved || !modesSet) return;
  if (!InForeground()) return;
  ::tcflush(modeFd, TCIFLUSH);
  ::tcsetattr(modeFd, TCSANOW, &savedModes);
  modesSet = 0;
}

// Sets the run's modes again. Safe in a signal handler.
void SetRunModes() {
  if (!modesSaved || !InForeground()) return;
  // Marked first: a signal in between restores modes that are not yet
  // changed, which does no harm.
  modesSet = 1;
  ::tcsetattr(modeFd, TCSANOW, rawInUse ? &rawModes : &quietModes);
}

extern "C" void OnBreakKey(int) { breakPressed = 1; }

extern "C" void OnFatalSignal(int number) {
  RestoreModes();
  ::signal(number, SIG_DFL);
  // Blocked while this handler runs; delivered, with its default action,
  // as soon as it returns.
  ::raise(number);
}

extern "C" void OnStopKey(int number) {
  int savedErrno = errno;
  // The keys typed before the stop stay for the run: it may still read
  // them as its line.
  if (modesSaved && modesSet && InForeground()) {
    ::tcsetattr(modeFd, TCSANOW, &savedModes);
    modesSet = 0;
  }
  struct sigaction stop;
  struct sigaction handler;
  ::memset(&stop, 0, sizeof stop);
  stop.sa_handler = SIG_DFL;
  ::sigemptyset(&stop.sa_mask);
  ::sigaction(number, &stop, &handler);
  sigset_t thisSignal;
  ::sigemptyset(&thisSignal);
  ::sigaddset(&thisSignal, number);
  ::sigprocmask(SIG_UNBLOCK, &thisSignal, nullptr);
  ::raise(number);  // stops here until SIGCONT
  ::sigaction(number, &handler, nullptr);
  errno = savedErrno;
}

extern "C" void OnContinue(int) {
  int savedErrno = errno;
  SetRunModes();
  redrawRequested = 1;
  errno = savedErrno;
}

extern "C" void OnWindowChange(int) { redrawRequested = 1; }

// Installs the handler unless the signal was ignored when the program
// started (nohup, or a shell starting a job in the background).
void Handle(int number, void (*handler)(int)) {
  struct sigaction action;
  if (::sigaction(number, nullptr, &action) != 0) return;
  if (action.sa_handler == SIG_IGN) return;
  ::memset(&action, 0, sizeof action);
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a break wakes a waiting read
  action.sa_handler = handler;
  ::sigaction(number, &action, nullptr);
}

void InstallSignalHandlers() {
  Handle(SIGINT, OnBreakKey);
  // A write to a pipe without a reader, or beyond the file size limit,
  // fails with EPIPE or EFBIG instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  // Every other signal whose default action ends the process.
  for (int number : {SIGHUP, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV,
                     SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM,
                     SIGPROF, SIGIO, SIGPWR, SIGSYS}) {
    Handle(number, OnFatalSignal);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Handle(number, OnFatalSignal);
  Handle(SIGTSTP, OnStopKey);
  Handle(SIGCONT, OnContinue);
  Handle(SIGWINCH, OnWindowChange);
}

// Waits until the display takes bytes again, or a break was pressed.
void WaitForRoom(int fd) {
  BreakHeldBack held;
  if (!breakPressed) held.Poll(fd, POLLOUT);
}

long long NowMs() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class PosixTerminal : public Terminal {
 public:
  PosixTerminal() {
    InstallSignalHandlers();
    locale_ = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale_ == static_cast<locale_t>(0)) {
      locale_ = ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }
    utf8_ = ::strcmp(::nl_langinfo_l(CODESET, locale_), "UTF-8") == 0;

    displayFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    keysFromTerminal_ = ::isatty(0) == 1;
    int fd = keysFromTerminal_ ? 0 : displayFd_;
    if (fd >= 0 && ::tcgetattr(fd, &savedModes) == 0) {
      modeFd = fd;
      quietModes = savedModes;
      quietModes.c_lflag &= ~(ECHO | ECHONL);
      rawModes = quietModes;
      rawModes.c_lflag &= ~ICANON;
      rawModes.c_iflag &= ~(IXON | ICRNL);
      rawModes.c_cc[VMIN] = 1;
      rawModes.c_cc[VTIME] = 0;
      rawInUse = 0;
      modesSaved = 1;
      SetRunModes();
    }
  }

  ~PosixTerminal() override {
    RestoreModes();
    modesSaved = 0;
    if (displayFd_ >= 0) ::close(displayFd_);
    ::freelocale(locale_);
  }

  bool HasDisplay() const override { return displayFd_ >= 0 && !displayLost_; }

  void Send(std::string_view bytes) override {
    if (!HasDisplay()) return;
    std::string out = Encode(bytes);
    const char* data = out.data();
    std::size_t left = out.size();
    while (left > 0) {
      ssize_t written = ::write(displayFd_, data, left);
      if (written < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {
          // A terminal that takes bytes gets the whole picture, also after
          // a break; one that does not is not waited for once the break
          // was pressed.
          if (breakPressed) return;
          WaitForRoom(displayFd_);
          continue;
        }
        displayLost_ = true;
        return;
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }

  void SetLineInput(bool on) override {
    if (!keysFromTerminal_ || !modesSaved) return;
    rawInUse = on ? 1 : 0;
    SetRunModes();
  }

  int ReadByte(int timeoutMs) override {
    if (endOfInput_) return kEndOfInput;
    long long deadline = timeoutMs >= 0 ? NowMs() + timeoutMs : 0;
    for (;;) {
      // A picture to draw anew ends the wait as a break does; the caller
      // goes on waiting afterwards.
      if (breakPressed || redrawRequested) return kTimeout;
      int wait = -1;
      if (timeoutMs >= 0) {
        long long left = deadline - NowMs();
        wait = left > 0 ? static_cast<int>(left) : 0;
      }
      struct pollfd keyboard = {0, POLLIN, 0};
      int ready = ::poll(&keyboard, 1, wait);
      if (ready < 0) {
        if (errno == EINTR) continue;
        endOfInput_ = true;
        return kEndOfInput;
      }
      if (ready == 0) return kTimeout;
      unsigned char byte;
      ssize_t count = ::read(0, &byte, 1);
      if (count == 1) return byte;
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of the input, or a keyboard that is gone.
      endOfInput_ = true;
      return kEndOfInput;
    }
  }

  bool BreakPending() override { return breakPressed != 0; }

  bool TakeRedrawRequest() override {
    if (!redrawRequested) return false;
    redrawRequested = 0;
    return true;
  }

  int WindowColumns() override { return WindowSize().ws_col; }
  int WindowRows() override { return WindowSize().ws_row; }

  // The display is the controlling terminal; only that one has a
  // foreground for this process.
  bool ShowsStandardOutput() const override {
    return displayFd_ >= 0 && ::isatty(1) == 1 && ::tcgetpgrp(1) >= 0;
  }

  void DiscardKeys() override {
    if (modesSaved && InForeground()) ::tcflush(modeFd, TCIFLUSH);
  }

  bool KeysFromScript() const override { return !keysFromTerminal_; }
  long long GatherClockMs() const override { return NowMs(); }
  bool Utf8Keys() const override { return utf8_; }

  char32_t ByteCharacter(unsigned char byte) const override {
    locale_t previous = ::uselocale(locale_);
    wint_t character = ::btowc(byte);
    ::uselocale(previous);
    return character == WEOF ? U'?' : static_cast<char32_t>(character);
  }

 private:
  // The window's size; 0 where it is not known.
  struct winsize WindowSize() const {
    struct winsize size;
    ::memset(&size, 0, sizeof size);
    if (displayFd_ >= 0 && ::ioctl(displayFd_, TIOCGWINSZ, &size) != 0) {
      ::memset(&size, 0, sizeof size);
    }
    return size;
  }

  // UTF-8 from the console to the terminal's character set.
  std::string Encode(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    locale_t previous = static_cast<locale_t>(0);
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned char lead = static_cast<unsigned char>(bytes[i]);
      if (lead < 0x80) {
        out += static_cast<char>(lead);
        ++i;
        continue;
      }
      uint32_t character = 0;
      std::size_t length = Utf8Sequence(bytes, i, character);
      if (length == 0) {
        // No character at all: one byte of it shows as "?".
        out += '?';
        ++i;
        continue;
      }
      if (!TakesOneCell(character)) {
        out += '?';
      } else if (utf8_) {
        out.append(bytes.substr(i, length));
      } else {
        if (previous == static_cast<locale_t>(0)) previous = ::uselocale(locale_);
        char buffer[MB_LEN_MAX];
        mbstate_t state;
        ::memset(&state, 0, sizeof state);
        std::size_t made = ::wcrtomb(buffer, static_cast<wchar_t>(character), &state);
        if (made == static_cast<std::size_t>(-1)) {
          out += '?';
        } else {
          out.append(buffer, made);
        }
      }
      i += length;
    }
    if (previous != static_cast<locale_t>(0)) ::uselocale(previous);
    return out;
  }

  locale_t locale_;
  bool utf8_ = false;
  int displayFd_ = -1;
  bool displayLost_ = false;
  bool keysFromTerminal_ = false;
  bool endOfInput_ = false;
};

}  // namespace

std::unique_ptr<Terminal> OpenUserTerminal() {
  return std::make_unique<PosixTerminal>();
}

// A terminal on a POSIX system takes UTF-8 as its locale says, and stays
// open after the program.
void StartConsoleRun() {}
void EndConsoleRun() {}
