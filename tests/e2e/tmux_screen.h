// Drives the real program in a terminal of its own: a tmux server on its own
// socket with one window of exactly 80x25, keys typed with send-keys, the
// picture read back with capture-pane.
#ifndef QUIRALEN_TESTS_E2E_TMUX_SCREEN_H_
#define QUIRALEN_TESTS_E2E_TMUX_SCREEN_H_

#include <functional>
#include <string>
#include <vector>

#include "support/piped_run.h"

/// How the program is started in the pane.
struct TmuxStart {
  bool stdoutToFile = true;  // false: the runtime error message on the screen
  bool stderrToFile = true;  // false: the diagnostics on the screen
  std::string stdinText;     // not empty: piped to the program's stdin
  std::string locale = "C.UTF-8";
  int maxOpenFiles = 0;      // not 0: the program's limit of open files
  std::string prelude;       // not empty: shell commands run just before the
                             // program, in its own subshell ("ulimit -f 1")
  bool jobControl = false;   // the shell runs the program as a job, so that
                             // Ctrl-Z stops it; it notes the terminal's
                             // modes then and goes on with "fg" once the
                             // test calls Continue()
  int columns = 80;          // the window's size
  int rows = 25;
  std::string command;       // not empty: the shell command that starts the
                             // program (the Windows build under wine)
};

class TmuxScreen {
 public:
  /// Fails (throws) with a message naming the package when tmux is missing.
  TmuxScreen();
  /// Kills the server on this test's socket.
  ~TmuxScreen();
  TmuxScreen(const TmuxScreen&) = delete;
  TmuxScreen& operator=(const TmuxScreen&) = delete;

  const TempDir& dir() const { return dir_; }
  void WriteFile(const std::string& name, const std::string& bytes) { dir_.WriteFile(name, bytes); }

  /// Starts the program in the pane, in dir().
  void Run(const TmuxStart& run = {});
  /// Types text literally.
  void Type(const std::string& text);
  /// Presses one key by its tmux name: "Enter", "BSpace", "Escape", "C-c".
  void Press(const std::string& key);
  /// With jobControl: lets the shell bring the stopped program back with
  /// "fg".
  void Continue() { dir_.WriteFile("continue", ""); }
  /// With jobControl: "stty -g" while the program was stopped ("" before).
  std::string ModesStopped() { return dir_.ReadFile("modes_stopped"); }
  /// Gives the window another size.
  void Resize(int columns, int rows);
  /// The pane's terminal device.
  std::string PaneTty();

  /// The picture's rows from..to (1-based), each without trailing blanks,
  /// each followed by "\n".
  std::string Rows(int from, int to);
  /// One row of the picture without trailing blanks.
  std::string Row(int row);
  /// The cursor, 1-based: column and row.
  std::pair<int, int> Cursor();

  /// Waits until the row shows the text; after 5 s fails with the screen.
  bool WaitForRow(int row, const std::string& text);
  /// Waits until the cursor stands at the cell; after 5 s fails.
  bool WaitForCursor(int column, int row);
  /// Waits for the program to end and gives its exit code (-1 after 5 s).
  int WaitForExitCode();
  /// The process id of the running program (0 if not found within 5 s).
  int ProgramPid();

  /// What the program wrote to standard output (stdoutToFile).
  std::string StdoutBytes() { return dir_.ReadFile("stdout.bin"); }
  /// What the program wrote to standard error (stderrToFile).
  std::string StderrBytes() { return dir_.ReadFile("stderr.bin"); }
  /// "stty -g" of the pane before the program started and after it ended.
  std::string ModesBefore() { return dir_.ReadFile("modes_before"); }
  std::string ModesAfter() { return dir_.ReadFile("modes_after"); }
  /// True when "stty -a" after the program ended shows echo on.
  bool EchoOnAfterwards();
  /// The keys that were typed but not read when the program ended, as the
  /// shell would have got them.
  std::string KeysLeftOver() { return dir_.ReadFile("keys_left_over"); }

 private:
  std::string Tmux(const std::vector<std::string>& args);
  bool WaitFor(const std::function<bool()>& done, const std::string& what);

  TempDir dir_;
  std::string socket_;
};

#endif  // QUIRALEN_TESTS_E2E_TMUX_SCREEN_H_
