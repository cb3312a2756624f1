// Runs the real program in a directory of its own, without a terminal, with
// the base name piped to its standard input, and checks what it left; runs
// the other programs that tests ask (tmux, stty, xmllint) with their output
// piped back.
#ifndef QUIRALEN_TESTS_SUPPORT_PIPED_RUN_H_
#define QUIRALEN_TESTS_SUPPORT_PIPED_RUN_H_

#include <string>
#include <vector>

#include "support/temp_dir.h"

/// What a run left.
struct RunOutcome {
  int exitCode = -1;    // -1: ended by a signal, -2: hung and killed
  std::string stdoutBytes;
  std::string stderrBytes;
};

/// What the run may do.
struct RunLimits {
  bool asUnprivilegedUser = false;  // when run by root: as user "nobody"
  long maxFileSize = -1;            // bytes a file may grow to; -1: no limit
  long maxAddressSpaceKb = -1;      // the program's memory; -1: no limit
  bool stdinClosed = false;         // started with standard input closed
  bool stdoutClosed = false;        // ... standard output
  bool stderrClosed = false;        // ... standard error
  // The command that starts the program, with its arguments (the Windows
  // build under wine); empty: the program built here.
  std::vector<std::string> command = {};
};

/// The program started in `directory` in a session of its own (so it has no
/// controlling terminal), standard input fed from `input`; it runs while
/// the test looks at it. The destructor kills a run not waited for.
class PipedRun {
 public:
  PipedRun(const std::string& directory, const std::string& input,
           const RunLimits& limits = {});
  ~PipedRun();
  PipedRun(const PipedRun&) = delete;
  PipedRun& operator=(const PipedRun&) = delete;

  int pid() const { return child_; }
  /// Waits for the end of the run; a run that has not ended after
  /// `hangAfterMs` (>= 0) is killed and reported with exit code -2, so that
  /// a hang fails the test instead of stalling it.
  RunOutcome Wait(int hangAfterMs = -1);

 private:
  TempDir scratch_;
  std::string program_;
  int child_ = -1;
  bool waited_ = false;
};

/// Runs the program to its end (PipedRun, then Wait).
RunOutcome RunPiped(const std::string& directory, const std::string& input,
                    const RunLimits& limits = {});

/// Waits until the process waits in the system call of that number (as
/// /proc/PID/syscall gives it: "0" read, "257" openat); false after 5 s.
bool WaitsInSystemCall(int pid, const std::string& number);

/// True when the process holds the file of that full name open now.
bool HoldsOpen(int pid, const std::string& name);

/// The system call in which the program waits for a file that is not ready
/// (a FIFO without its other end): ppoll, with the break signal let in.
inline const std::string kWaitForFile = "271";

/// A run of the program on a results file of its own: the outcome and the
/// three reports, "" for one not made.
struct ReportsRun {
  RunOutcome outcome;
  std::string par, lst, htm;
  /// The report of that extension: ".PAR", ".LST" or ".HTM".
  const std::string& Report(const std::string& extension) const;
};

/// Runs the program to its end on `results` as T.DAT in a fresh directory,
/// "T" piped in.
ReportsRun RunOnResults(const std::string& results);

/// The extensions of the three reports, in the order the run writes them.
inline const std::string kReportExtensions[] = {".PAR", ".LST", ".HTM"};

/// Expects none of the three reports of the base name in the directory.
void ExpectNoReports(const TempDir& dir, const std::string& base);

/// "Runtime error NNN at XXXX:XXXX." of that number, as a regular
/// expression (without the line end).
std::string ErrorPattern(int number);

/// Expects exit code `number` and "Runtime error NNN at XXXX:XXXX." CR LF,
/// and nothing else, on standard output.
void ExpectRuntimeError(int number, const RunOutcome& outcome);

/// What another program wrote and how it ended.
struct CommandOutcome {
  int exitCode = -1;   // -1: ended by a signal, 127: could not be started
  std::string output;  // standard output, with standard error if asked
};

/// Runs a program found on the PATH, argv[0] its name, and reads its
/// standard output (and standard error with `errorsToo`) through a pipe;
/// `environment` holds "NAME=value" settings for it alone.
CommandOutcome RunCommand(const std::vector<std::string>& argv, bool errorsToo = false,
                          const std::vector<std::string>& environment = {});

/// True when the tests run as root (and can drop privileges).
bool RunningAsRoot();

#endif  // QUIRALEN_TESTS_SUPPORT_PIPED_RUN_H_
