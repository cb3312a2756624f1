#include "e2e/tmux_screen.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kPatience = std::chrono::seconds(5);

bool TmuxInstalled() {
  const char* path = ::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/tmux").c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A word in single quotes for sh.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

int socketCount = 0;

}  // namespace

TmuxScreen::TmuxScreen() {
  if (!TmuxInstalled()) {
    throw std::runtime_error(
        "tmux is not installed; the end-to-end tests need the package tmux "
        "(apt-get install tmux)");
  }
  socket_ = "e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++socketCount);
}

TmuxScreen::~TmuxScreen() {
  try {
    Tmux({"kill-server"});
  } catch (...) {
  }
}

std::string TmuxScreen::Tmux(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
  all.insert(all.end(), args.begin(), args.end());
  // The server and the pane see UTF-8 whatever the tests were started in.
  return RunCommand(all, false, {"LC_ALL=C.UTF-8"}).output;
}

void TmuxScreen::Run(const TmuxStart& run) {
  // The pane's shell notes the terminal's modes before and after, and keeps
  // the pane open after the program has ended, with picture and cursor as
  // the program left them. A trapped SIGINT keeps it alive through Ctrl-C
  // (the program gets the default disposition back). The exit code file is
  // moved into place last, so that everything else is there once it is.
  std::string program = run.command.empty() ? Quoted(QUIRALEN_BINARY) : run.command;
  std::string prelude = run.prelude;
  if (run.maxOpenFiles > 0) {
    prelude += (prelude.empty() ? "" : "; ") + std::string("ulimit -n ") +
               std::to_string(run.maxOpenFiles);
  }
  if (!prelude.empty()) {
    // The redirections stay outside: the shell opens them above the limits.
    program = "(" + prelude + "; exec " + program + ")";
  }
  if (!run.stdinText.empty()) {
    dir_.WriteFile("stdin.bin", run.stdinText);
    program += " <stdin.bin";
  }
  if (run.stdoutToFile) program += " >stdout.bin";
  if (run.stderrToFile) program += " 2>stderr.bin";
  std::string script =
      std::string(run.jobControl ? "set -m\n" : "") +
      "trap : INT\n"
      "export LC_ALL=" + run.locale + "\n"
      "stty -g >modes_before\n" +
      program + "\n"
      "status=$?\n";
  if (run.jobControl) {
    // 148: the job has stopped (128 + SIGTSTP).
    script +=
        "while [ $status -eq 148 ]; do\n"
        "  stty -g >modes_stopped\n"
        "  while [ ! -e continue ]; do sleep 0.05; done\n"
        "  rm continue\n"
        "  fg >/dev/null\n"
        "  status=$?\n"
        "done\n";
  }
  script +=
      "echo $status >exit_code.new\n"
      "stty -g >modes_after\n"
      "stty -a >modes_after_all\n"
      // What is left of the keys typed during the run, read without waiting
      // for more than a tenth of a second.
      "stty -icanon min 0 time 1\n"
      "cat >keys_left_over\n"
      "mv exit_code.new exit_code\n"
      "exec sleep 600\n";
  dir_.WriteFile("run.sh", script);
  Tmux({"new-session", "-d", "-x", std::to_string(run.columns), "-y", std::to_string(run.rows),
        "-c", dir_.path(), "sh ./run.sh"});
}

void TmuxScreen::Type(const std::string& text) { Tmux({"send-keys", "-l", text}); }

void TmuxScreen::Press(const std::string& key) { Tmux({"send-keys", key}); }

void TmuxScreen::Resize(int columns, int rows) {
  Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxScreen::PaneTty() {
  std::string tty = Tmux({"display", "-p", "#{pane_tty}"});
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  return tty;
}

std::string TmuxScreen::Rows(int from, int to) {
  std::vector<std::string> rows(25);
  std::stringstream lines(Tmux({"capture-pane", "-p"}));
  for (std::string& row : rows) {
    if (!std::getline(lines, row)) break;
    while (!row.empty() && row.back() == ' ') row.pop_back();
  }
  std::string text;
  for (int row = from; row <= to; ++row) text += rows.at(row - 1) + "\n";
  return text;
}

std::string TmuxScreen::Row(int row) {
  std::string text = Rows(row, row);
  text.pop_back();
  return text;
}

std::pair<int, int> TmuxScreen::Cursor() {
  std::string place = Tmux({"display", "-p", "#{cursor_x},#{cursor_y}"});
  int x = -1, y = -1;
  std::sscanf(place.c_str(), "%d,%d", &x, &y);
  return {x + 1, y + 1};
}

bool TmuxScreen::WaitFor(const std::function<bool()>& done, const std::string& what) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  auto [column, row] = Cursor();
  ADD_FAILURE() << "waited 5 s for " << what << "; the screen (cursor at column " << column
                << ", row " << row << "):\n"
                << Rows(1, 25);
  return false;
}

bool TmuxScreen::WaitForRow(int row, const std::string& text) {
  return WaitFor([&] { return Row(row) == text; },
                 "row " + std::to_string(row) + " to show \"" + text + "\"");
}

bool TmuxScreen::WaitForCursor(int column, int row) {
  return WaitFor([&] { return Cursor() == std::make_pair(column, row); },
                 "the cursor at column " + std::to_string(column) + ", row " +
                     std::to_string(row));
}

int TmuxScreen::WaitForExitCode() {
  if (!WaitFor([&] { return dir_.Exists("exit_code"); }, "the program to end")) return -1;
  int code = -1;
  std::sscanf(dir_.ReadFile("exit_code").c_str(), "%d", &code);
  return code;
}

int TmuxScreen::ProgramPid() {
  int shell = 0;
  std::sscanf(Tmux({"display", "-p", "#{pane_pid}"}).c_str(), "%d", &shell);
  int program = 0;
  WaitFor(
      [&] {
        std::ifstream children("/proc/" + std::to_string(shell) + "/task/" +
                               std::to_string(shell) + "/children");
        return static_cast<bool>(children >> program);
      },
      "the program's process");
  return program;
}

bool TmuxScreen::EchoOnAfterwards() {
  return std::regex_search(dir_.ReadFile("modes_after_all"), std::regex("(^|\\s)echo(\\s|;|$)"));
}
