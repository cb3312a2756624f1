#include "support/piped_run.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string_view>

namespace {

// The status of a child once it has ended, waited for through
// interruptions.
int StatusWhenEnded(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return status;
}

// The exit code of an ended child; -1 when a signal ended it.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

bool WaitsInSystemCall(int pid, const std::string& number) {
  for (int tries = 0; tries < 500; ++tries) {
    // The file is opened anew on each try to get the current state. If it cannot be read, first
    // stays empty and the try counts as not waiting yet.
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    in >> first;
    if (first == number) return true;
    ::usleep(10000);
  }
  return false;
}

bool HoldsOpen(int pid, const std::string& name) {
  std::error_code error;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    if (std::filesystem::read_symlink(entry.path(), error) == name) return true;
  }
  return false;
}

std::string ErrorPattern(int number) {
  char pattern[64];
  // Number 2 becomes "002". With three digits the pattern is 46 characters long, which fits the
  // buffer with its terminating null.
  std::snprintf(pattern, sizeof pattern, "Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.",
                number);
  return pattern;
}

void ExpectRuntimeError(int number, const RunOutcome& outcome) {
  EXPECT_EQ(number, outcome.exitCode);
  // regex_match has to cover the whole text, so output before or after the message fails the check
  // too.
  EXPECT_TRUE(std::regex_match(outcome.stdoutBytes, std::regex(ErrorPattern(number) + "\r\n")))
      << outcome.stdoutBytes;
}

const std::string& ReportsRun::Report(const std::string& extension) const {
  if (extension == ".PAR") return par;
  if (extension == ".LST") return lst;
  if (extension == ".HTM") return htm;
  throw std::invalid_argument("no report has the extension " + extension);
}

ReportsRun RunOnResults(const std::string& results) {
  TempDir dir;
  dir.WriteFile("T.DAT", results);
  RunOutcome outcome = RunPiped(dir.path(), "T\r");
  return {outcome, dir.ReadFile("T.PAR"), dir.ReadFile("T.LST"), dir.ReadFile("T.HTM")};
}

void ExpectNoReports(const TempDir& dir, const std::string& base) {
  for (const std::string& extension : kReportExtensions) {
    EXPECT_FALSE(dir.Exists(base + extension)) << base << extension;
  }
}

CommandOutcome RunCommand(const std::vector<std::string>& argv, bool errorsToo,
                          const std::vector<std::string>& environment) {
  // Everything the child needs is made before the fork: other threads of
  // the test may hold the allocator's lock at that moment.
  std::vector<std::string> words = argv;
  std::vector<char*> arguments;
  // These pointers lead into the strings of words, so words must not grow or change from here
  // until the exec.
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::vector<std::string> settings = environment;
  std::vector<char*> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    bool replaced = false;
    for (const std::string& setting : settings) {
      // The '=' is part of what is compared, so a setting "TERM=dumb" replaces an inherited
      // "TERM=xterm" but leaves "TERMINFO=/x" in place.
      replaced = replaced || entry.substr(0, entry.find('=') + 1) ==
                                 std::string_view(setting).substr(0, setting.find('=') + 1);
    }
    if (!replaced) variables.push_back(*variable);
  }
  for (std::string& setting : settings) variables.push_back(setting.data());
  variables.push_back(nullptr);

  int output[2];
  if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(output[1], 1);
    if (errorsToo) ::dup2(output[1], 2);
    ::close(output[0]);
    ::close(output[1]);
    ::execvpe(arguments[0], arguments.data(), variables.data());
    ::_exit(127);
  }
  ::close(output[1]);
  CommandOutcome outcome;
  char buffer[4096];
  ssize_t count;
  // read gives 0 only when no write end is open any more, which is why the parent closed its own
  // first. Reading to the end before waiting matters: a child with more output than the pipe holds
  // would otherwise block, and the wait would never return.
  while ((count = ::read(output[0], buffer, sizeof buffer)) != 0) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    outcome.output.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(output[0]);
  outcome.exitCode = ExitCodeOf(StatusWhenEnded(child));
  return outcome;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

PipedRun::PipedRun(const std::string& directory, const std::string& input,
                   const RunLimits& limits) {
  std::string inputFile = scratch_.File("stdin");
  std::string outputFile = scratch_.File("stdout");
  std::string errorFile = scratch_.File("stderr");
  scratch_.WriteFile("stdin", input);

  // An unprivileged user may not reach the build's folders: that run
  // starts a copy of the program in its own directory.
  program_ = QUIRALEN_BINARY;
  if (limits.asUnprivilegedUser && ::geteuid() == 0) {
    program_ = directory + "/.quiralen";
    std::filesystem::copy_file(QUIRALEN_BINARY, program_,
                               std::filesystem::copy_options::overwrite_existing);
    ::chmod(program_.c_str(), 0755);
  }

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::setsid();
    // The files are opened before the change of directory and of user. Relative paths still
    // resolve, and an unprivileged child can go on using descriptors for files with mode 0600 that
    // it could not open itself.
    int in = ::open(inputFile.c_str(), O_RDONLY);
    int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(in);
    ::close(out);
    ::close(err);
    // Closing comes after the redirection because open takes the lowest free descriptor: closed
    // earlier, 0 to 2 could have been handed to the files above.
    if (limits.stdinClosed) ::close(0);
    if (limits.stdoutClosed) ::close(1);
    if (limits.stderrClosed) ::close(2);
    if (limits.maxFileSize >= 0) {
      // A file that reaches the limit takes no more bytes, as a full disk.
      ::signal(SIGXFSZ, SIG_IGN);
      // An ignored signal stays ignored across exec, so a write beyond the limit fails with an
      // error in the program instead of ending it.
      struct rlimit size = {static_cast<rlim_t>(limits.maxFileSize),
                            static_cast<rlim_t>(limits.maxFileSize)};
      if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(126);
    }
    if (limits.maxAddressSpaceKb >= 0) {
      rlim_t bytes = static_cast<rlim_t>(limits.maxAddressSpaceKb) * 1024;
      struct rlimit memory = {bytes, bytes};
      if (::setrlimit(RLIMIT_AS, &memory) != 0) ::_exit(126);
    }
    if (limits.asUnprivilegedUser && ::geteuid() == 0) {
      const gid_t nobodyGroup = 65534;
      const uid_t nobody = 65534;
      // The order matters: once setuid has given up root, the process may no longer change its
      // groups.
      if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 ||
          ::setuid(nobody) != 0) {
        ::_exit(126);
      }
    }
    if (!limits.command.empty()) {
      std::vector<char*> arguments;
      for (const std::string& argument : limits.command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
      }
      arguments.push_back(nullptr);
      ::execvp(arguments[0], arguments.data());
      ::_exit(127);
    }
    ::execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  child_ = child;
}

PipedRun::~PipedRun() {
  if (!waited_) {
    ::kill(child_, SIGKILL);
    // Wait also collects the killed child, so no zombie remains, and removes the copied program if
    // there is one.
    Wait();
  }
}

RunOutcome PipedRun::Wait(int hangAfterMs) {
  int status = 0;
  bool hung = false;
  if (hangAfterMs >= 0) {
    // With WNOHANG waitpid returns 0 while the child runs, so this polls about every 10 ms. A
    // limit of 25 passes the checks at 0, 10 and 20 and kills at 30; a limit of 0 kills at the
    // first check unless the child has already ended.
    for (int waitedMs = 0; ::waitpid(child_, &status, WNOHANG) != child_; waitedMs += 10) {
      if (waitedMs >= hangAfterMs) {
        hung = true;
        ::kill(child_, SIGKILL);
        break;
      }
      ::usleep(10000);
    }
  }
  // A child that ended within the limit was already collected by the loop, and a second waitpid
  // for it would fail and throw. Only an unlimited or a killed run is still to be collected.
  if (hangAfterMs < 0 || hung) status = StatusWhenEnded(child_);
  // Set as soon as the child is collected, since its process number may then be reused and the
  // destructor must not send a kill to it.
  waited_ = true;
  RunOutcome outcome;
  outcome.exitCode = hung ? -2 : ExitCodeOf(status);
  outcome.stdoutBytes = scratch_.ReadFile("stdout");
  outcome.stderrBytes = scratch_.ReadFile("stderr");
  if (program_ != QUIRALEN_BINARY) std::filesystem::remove(program_);
  return outcome;
}

RunOutcome RunPiped(const std::string& directory, const std::string& input,
                    const RunLimits& limits) {
  return PipedRun(directory, input, limits).Wait();
}
