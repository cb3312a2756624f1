// The Windows build under wine against the Linux build: the examples give
// their committed reports, generated seasons the Linux build's reports,
// standard output and exit code byte for byte, and the runtime errors of
// the file system have their twins.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/console_picture.h"
#include "e2e/tmux_screen.h"
#include "results_generator.h"
#include "support/piped_run.h"
#include "support/temp_dir.h"
#include "support/test_files.h"

namespace {

constexpr int kHangMs = 120000;

RunLimits OnWindows() {
  RunLimits limits;
  limits.command = {"wine", QUIRALEN_WINDOWS_PROGRAM};
  return limits;
}

// What a run left: its outcome and the three reports ("" for one not made).
struct RunResult {
  RunOutcome outcome;
  std::vector<std::string> reports;
};

RunResult RunIn(const TempDir& dir, const std::string& base, const RunLimits& limits) {
  RunResult run;
  run.outcome = PipedRun(dir.path(), base + "\r", limits).Wait(kHangMs);
  for (const std::string& extension : kReportExtensions) {
    run.reports.push_back(dir.ReadFile(base + extension));
  }
  return run;
}

// The diagnostics of the Windows run as the Linux run words them: its
// names from the root ("Z:\tmp\...\T.DAT") as the Linux build's.
std::string AsOnLinux(std::string text, const std::string& directory) {
  std::string windowsDirectory = "Z:" + directory;
  for (char& c : windowsDirectory) {
    if (c == '/') c = '\\';
  }
  for (std::size_t at = text.find(windowsDirectory); at != std::string::npos;
       at = text.find(windowsDirectory, at)) {
    text.replace(at, windowsDirectory.size(), directory);
    // The rest of the name, up to its closing quote.
    for (at += directory.size(); at < text.size() && text.compare(at, 3, "\xE2\x80\x9C") != 0;
         ++at) {
      if (text[at] == '\\') text[at] = '/';
    }
  }
  return text;
}

void ExpectSameRun(const RunResult& onLinux, const RunResult& onWindows,
                   const std::string& directory) {
  EXPECT_EQ(onLinux.outcome.exitCode, onWindows.outcome.exitCode);
  EXPECT_EQ(onLinux.outcome.stdoutBytes, onWindows.outcome.stdoutBytes);
  EXPECT_EQ(onLinux.outcome.stderrBytes, AsOnLinux(onWindows.outcome.stderrBytes, directory));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(onLinux.reports[i] == onWindows.reports[i]) << kReportExtensions[i] << " differs";
  }
}

TEST(WindowsBuild, TheExamplesGiveTheirCommittedReports) {
  for (const std::string base : {"BEISPIEL", "SAISON", "VEREIN"}) {
    SCOPED_TRACE(base);
    TempDir dir;
    dir.WriteFile(base + ".DAT", ReadExample(base + ".DAT"));
    RunResult run = RunIn(dir, base, OnWindows());
    EXPECT_EQ(0, run.outcome.exitCode) << run.outcome.stderrBytes;
    EXPECT_EQ("", run.outcome.stdoutBytes);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(ReadExample(base + kReportExtensions[i]) == run.reports[i])
          << kReportExtensions[i] << " differs";
    }
  }
}

std::string Generated(const char* shape) {
  return GenerateResults(*PresetShape(shape), 28);
}

std::string WithLineFeeds(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

TEST(WindowsBuild, SeasonsGiveTheLinuxBuildsBytes) {
  struct Season {
    const char* name;
    std::string results;
  };
  const Season seasons[] = {
      {"small", Generated("small")},
      {"medium", Generated("medium")},
      {"maximal", Generated("maximal")},
      {"UTF-8", ReadExample("VEREIN.DAT")},
      {"code page 437", ReadExample("SAISON.DAT")},
      {"LF line ends", WithLineFeeds(ReadExample("SAISON.DAT"))},
  };
  for (const Season& season : seasons) {
    SCOPED_TRACE(season.name);
    TempDir dir;
    dir.WriteFile("T.DAT", season.results);
    RunResult onLinux = RunIn(dir, "T", {});
    for (const std::string& extension : kReportExtensions) {
      std::filesystem::remove(dir.File("T" + extension));
    }
    RunResult onWindows = RunIn(dir, "T", OnWindows());
    ExpectSameRun(onLinux, onWindows, dir.path());
  }
}

// A fault of the file system that both systems have: the same error
// number, message and explanation (names from the root as each system
// writes them), and the same reports left.
TEST(WindowsBuild, TheFileSystemsRuntimeErrorsHaveTheirTwins) {
  struct Fault {
    const char* name;
    std::string base;
    void (*prepare)(const TempDir&);
    bool unprivileged;  // the Linux run as a user for whom permissions hold
  };
  const Fault faults[] = {
      {"missing file", "NIX", [](const TempDir&) {}, false},
      {"missing folder", "fehlt/T", [](const TempDir&) {}, false},
      {"read-only report", "T",
       [](const TempDir& dir) {
         dir.WriteFile("T.PAR", "alt\r\n");
         std::filesystem::permissions(dir.File("T.PAR"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
       },
       true},
      {"folder of the report's name", "T",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.File("T.LST")); }, false},
      {"folder of the results file's name", "T",
       [](const TempDir& dir) {
         std::filesystem::remove(dir.File("T.DAT"));
         std::filesystem::create_directory(dir.File("T.DAT"));
       },
       false},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    RunResult runs[2];
    std::string directory;
    TempDir dir;
    // The run as an unprivileged user reaches the directory.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    directory = dir.path();
    for (int windows = 0; windows < 2; ++windows) {
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(entry.path());
      }
      dir.WriteFile("T.DAT", ReadExample("BEISPIEL.DAT"));
      fault.prepare(dir);
      RunLimits limits = windows ? OnWindows() : RunLimits{};
      limits.asUnprivilegedUser = !windows && fault.unprivileged;
      runs[windows] = RunIn(dir, fault.base, limits);
    }
    EXPECT_NE(0, runs[0].outcome.exitCode);
    ExpectSameRun(runs[0], runs[1], directory);
  }
}

// Another run holds the results file: the Linux build's lock (flock) and
// the one that wine gives Windows' locks (a POSIX record lock) are both
// held, as a first run on the base would.
TEST(WindowsBuild, ASecondRunOnTheBaseHasItsTwin) {
  TempDir dir;
  dir.WriteFile("T.DAT", ReadExample("BEISPIEL.DAT"));
  const int held = ::open(dir.File("T.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(0, ::flock(held, LOCK_EX));
  ASSERT_EQ(0, ::lockf(held, F_LOCK, 0));
  RunResult onLinux = RunIn(dir, "T", {});
  RunResult onWindows = RunIn(dir, "T", OnWindows());
  ::close(held);
  EXPECT_EQ(5, onLinux.outcome.exitCode);
  // Linux names the process that holds the lock; Windows does not know it
  // and says so.
  onLinux.outcome.stderrBytes = std::regex_replace(
      onLinux.outcome.stderrBytes, std::regex(" \\(\xE2\x80\x9E[^)]*, Prozessnummer [0-9]+\\)"),
      " (welcher Prozess die Sperre h\xC3\xA4lt, l\xC3\xA4sst sich nicht feststellen)");
  ExpectSameRun(onLinux, onWindows, dir.path());
}

// The screen under wine in a terminal (tmux, 80x25): the banner, the
// prompt, the typed name with the editing keys, non-ASCII letters, the
// final picture and a runtime error's message are those of the Linux
// build, and the terminal has its modes back; Ctrl-C at the prompt is the
// break (exit 255).
TEST(WindowsBuild, TheScreenIsThatOfTheLinuxBuild) {
  auto picture = [](bool windows, std::vector<std::string>& rows) {
    TmuxScreen tmux;
    tmux.WriteFile("T.DAT", ReadExample("BEISPIEL.DAT"));
    // Wine's console in a terminal shows nothing when standard output
    // leaves the terminal; a run without messages writes nothing there.
    TmuxStart start;
    start.stdoutToFile = start.stderrToFile = false;
    if (windows) start.command = std::string("wine '") + QUIRALEN_WINDOWS_PROGRAM + "'";
    RunToPrompt(tmux, start);
    rows.push_back(tmux.Rows(1, 25));
    tmux.Type("Spielst\xC3\xA4nde");
    ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "Spielst\xC3\xA4nde"));
    rows.push_back(tmux.Rows(1, 25));
    tmux.Press("BSpace");
    tmux.Press("BSpace");
    ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "Spielst\xC3\xA4n"));
    tmux.Press("Escape");
    ASSERT_TRUE(tmux.WaitForRow(8, kPromptRow));
    tmux.Type("T");
    ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "T"));
    rows.push_back(tmux.Rows(1, 25));
    tmux.Press("Enter");
    EXPECT_EQ(0, tmux.WaitForExitCode());
    rows.push_back(tmux.Rows(1, 25));
    rows.push_back(tmux.dir().ReadFile("T.PAR"));
    ExpectTerminalRestored(tmux);
  };
  std::vector<std::string> onLinux;
  std::vector<std::string> onWindows;
  picture(false, onLinux);
  picture(true, onWindows);
  ASSERT_EQ(5u, onLinux.size());
  EXPECT_EQ(onLinux, onWindows);

  // A runtime error: its message at the cursor, below the typed name (the
  // explanations that follow name the folder as each system does).
  auto failed = [](bool windows) {
    TmuxScreen tmux;
    TmuxStart start;
    start.stdoutToFile = start.stderrToFile = false;
    if (windows) start.command = std::string("wine '") + QUIRALEN_WINDOWS_PROGRAM + "'";
    RunToPrompt(tmux, start);
    tmux.Type("NIX");
    tmux.Press("Enter");
    EXPECT_EQ(2, tmux.WaitForExitCode());
    return tmux.Rows(1, 9);
  };
  const std::string failedOnLinux = failed(false);
  EXPECT_NE(std::string::npos, failedOnLinux.find("\nRuntime error 002 at 0501:0001.\n"));
  EXPECT_EQ(failedOnLinux, failed(true));

  TmuxScreen tmux;
  TmuxStart start;
  start.stdoutToFile = start.stderrToFile = false;
  start.command = std::string("wine '") + QUIRALEN_WINDOWS_PROGRAM + "'";
  RunToPrompt(tmux, start);
  tmux.Type("ab");
  tmux.Press("C-c");
  EXPECT_EQ(255, tmux.WaitForExitCode());
}

}  // namespace
