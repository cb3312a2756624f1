// The Windows build under wine against the Linux build: the examples give
// their committed reports, generated seasons the Linux build's reports,
// standard output and exit code byte for byte, and the runtime errors of
// the file system have their twins.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>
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

// The remedies name what a Windows user does: the Editor for an encoding,
// the Explorer for a hidden extension, never a Linux command; and the
// letter case of a name does not count.
TEST(WindowsBuild, RemediesAreThoseOfWindows) {
  struct Case {
    const char* what;
    std::string file;  // the name it is saved under
    std::string bytes;
    int exitCode;
    std::string says;  // on standard error
    std::string never;
  };
  const Case kCases[] = {
      {"a file in Windows-1252", "T.DAT",
       " Partie 1\r\n 3\r\n 30 \x8A\xE1rka Z\xF6ller\r\n 20 J\xFCrgen\r\n 10 Bob\r\n", 0,
       "Abhilfe: die Datei im Editor öffnen und mit „Datei“, „Speichern unter“ und „Codierung: "
       "UTF-8“ neu speichern.",
       "iconv"},
      {"a hidden second extension", "T.DAT.txt", ReadExample("BEISPIEL.DAT"), 2,
       "Der Explorer zeigt die Endung „.txt“ nicht an; Abhilfe: im Explorer unter „Ansicht“ die "
       "„Dateinamenerweiterungen“ einschalten und die Datei in „T.DAT“ umbenennen.",
       "mv "},
      {"the extension in lower case opens", "T.dat", ReadExample("BEISPIEL.DAT"), 0, "", "mv "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.WriteFile(c.file, c.bytes);
    const RunResult run = RunIn(dir, "T", OnWindows());
    EXPECT_EQ(c.exitCode, run.outcome.exitCode);
    const std::string& said = run.outcome.stderrBytes;
    if (c.says.empty()) {
      EXPECT_EQ("", said);
    } else {
      EXPECT_NE(std::string::npos, said.find(c.says)) << said;
    }
    EXPECT_EQ(std::string::npos, said.find(c.never)) << said;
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

// A name that Windows takes as no file's is refused with 2 before anything
// is opened, piped as typed, and the explanation says why: a device (which
// waited for ever or was read as an empty results file) or a character
// that no file name may hold (which was told as a missing folder "."). A
// name that only looks like one of them is a file as any other.
TEST(WindowsBuild, ANameThatCannotBeAFileIsRefusedAndExplained) {
  struct Name {
    const char* base;
    const char* site;  // of the runtime error message; "" for a complete run
    const char* says;  // in the explanation
  };
  const Name names[] = {
      {"COM1", "0501:0020", "COM1 ist unter Windows der Name eines Ger\xC3\xA4ts"},
      {"aux", "0501:0020", "AUX ist unter Windows"},
      {"Nul", "0501:0020", "NUL ist unter Windows"},
      {"com9.txt", "0501:0020", "COM9 ist unter Windows"},
      {"LPT1..", "0501:0020", "LPT1 ist unter Windows"},
      {"CON ", "0501:0020", "CON ist unter Windows"},
      {"PRN.alt", "0501:0020", "PRN ist unter Windows"},
      {"SAI*", "0501:0021", "dieser enth\xC3\xA4lt \xE2\x80\x9E*\xE2\x80\x9C"},
      {"T?", "0501:0021", "\xE2\x80\x9E?\xE2\x80\x9C"},
      {"A<B", "0501:0021", "\xE2\x80\x9E<\xE2\x80\x9C"},
      {"A>B", "0501:0021", "\xE2\x80\x9E>\xE2\x80\x9C"},
      {"A|B", "0501:0021", "\xE2\x80\x9E|\xE2\x80\x9C"},
      {"A\"B", "0501:0021", "\xE2\x80\x9E\"\xE2\x80\x9C"},
      {"SAI:2002", "0501:0021", "\xE2\x80\x9E:\xE2\x80\x9C"},
      {"T\tX", "0501:0021", "\xE2\x80\x9EU+0009\xE2\x80\x9C"},
      {"COM10", "", ""},
      {"CONSOLE", "", ""},
      {"LPT0", "", ""},
  };
  for (const Name& name : names) {
    SCOPED_TRACE(name.base);
    TempDir dir;
    dir.WriteFile("BEISPIEL.DAT", ReadExample("BEISPIEL.DAT"));
    if (*name.site == '\0') dir.WriteFile(std::string(name.base) + ".DAT", ReadExample("BEISPIEL.DAT"));
    const RunOutcome run = PipedRun(dir.path(), std::string(name.base) + "\r", OnWindows()).Wait(20000);
    if (*name.site == '\0') {
      EXPECT_EQ(0, run.exitCode) << run.stderrBytes;
      EXPECT_TRUE(ReadExample("BEISPIEL.LST") == dir.ReadFile(std::string(name.base) + ".LST"));
      continue;
    }
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ(std::string("Runtime error 002 at ") + name.site + ".\r\n", run.stdoutBytes);
    EXPECT_NE(std::string::npos, run.stderrBytes.find(name.says)) << run.stderrBytes;
    EXPECT_NE(std::string::npos, run.stderrBytes.find("Es wird nichts ge\xC3\xB6""ffnet"))
        << run.stderrBytes;
    // Nothing was made beside the results file.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ("BEISPIEL.DAT", entry.path().filename().string());
      ++entries;
    }
    EXPECT_EQ(1, entries);
  }
}

// The OEM code page that wine gives a process in this locale, from its
// registry (as a process without a console reads a piped line in it).
int WineOemCodePage(const std::string& locale) {
  TempDir dir;
  RunLimits limits;
  limits.command = {"env", "LC_ALL=" + locale, "wine", "reg", "query",
                    "HKLM\\System\\CurrentControlSet\\Control\\Nls\\CodePage", "/v", "OEMCP"};
  const RunOutcome run = PipedRun(dir.path(), "", limits).Wait(kHangMs);
  std::smatch match;
  if (!std::regex_search(run.stdoutBytes, match, std::regex("OEMCP\\s+REG_SZ\\s+([0-9]+)"))) {
    return 0;
  }
  return std::stoi(match[1]);
}

// A base name piped in the console's code page (cmd's "echo" writes it so)
// is read in it: without a console, wine's OEM code page of the locale;
// a piped line that is UTF-8 stays UTF-8. The byte 0x9B is a different
// letter in code pages 437 and 850, and no letter in Windows-1252.
TEST(WindowsBuild, APipedNameIsReadInTheConsolesCodePage) {
  // The letters of the code pages that wine gives the locales used here.
  const std::map<int, std::map<unsigned char, std::string>> letters = {
      {437, {{0x8E, "\xC3\x84"}, {0x9B, "\xC2\xA2"}}},  // Ä, ¢
      {850, {{0x8E, "\xC3\x84"}, {0x9B, "\xC3\xB8"}}},  // Ä, ø
  };
  struct Piped {
    const char* locale;
    std::string line;  // piped, before the CR
    std::string base;  // the file's base name, in UTF-8 ("": from the code page)
  };
  // (A locale that is not installed gives another code page, but wine
  // then no longer reads the files' UTF-8 names.)
  const Piped runs[] = {
      {"C.UTF-8", "S\x8EISON", ""},
      {"C.UTF-8", "PREIS\x9B", ""},
      {"C.UTF-8", "S\xC3\x84ISON", "S\xC3\x84ISON"},
      {"C.UTF-8", "PREIS\xC3\xB8", "PREIS\xC3\xB8"},
  };
  for (const Piped& piped : runs) {
    SCOPED_TRACE(std::string(piped.locale) + " " + piped.line);
    std::string base = piped.base;
    if (base.empty()) {
      const int codePage = WineOemCodePage(piped.locale);
      ASSERT_TRUE(letters.count(codePage)) << "wine's OEM code page here: " << codePage;
      for (char c : piped.line) {
        const auto& page = letters.at(codePage);
        auto letter = page.find(static_cast<unsigned char>(c));
        base += letter != page.end() ? letter->second : std::string(1, c);
      }
    }
    TempDir dir;
    dir.WriteFile(base + ".DAT", ReadExample("BEISPIEL.DAT"));
    RunLimits limits;
    limits.command = {"env", std::string("LC_ALL=") + piped.locale, "wine",
                      QUIRALEN_WINDOWS_PROGRAM};
    const RunOutcome run = PipedRun(dir.path(), piped.line + "\r", limits).Wait(kHangMs);
    EXPECT_EQ(0, run.exitCode) << run.stdoutBytes << run.stderrBytes;
    EXPECT_TRUE(ReadExample("BEISPIEL.PAR") == dir.ReadFile(base + ".PAR"));
  }
}

// A read that may wait for ever hears Ctrl-C at once, as on Linux: a base
// name piped from a writer that is slow (it wrote the name's first letter
// and nothing more), and a results file that is a FIFO whose writer has
// written nothing yet. Ctrl-C is pressed in the terminal (tmux), once the
// program waits in the read; the writers are this test, which Ctrl-C does
// not reach. And a device's name typed at the prompt ends with 2 at once.
TEST(WindowsBuild, AReadThatWaitsHearsCtrlC) {
  struct Wait {
    const char* name;
    bool piped;  // the base name from the FIFO; otherwise typed, and the
                 // results file is the FIFO
  };
  const Wait waits[] = {{"a piped base name from a slow writer", true},
                        {"a results file that is a FIFO without data", false}};
  for (const Wait& wait : waits) {
    for (bool windows : {false, true}) {
      SCOPED_TRACE(std::string(wait.name) + (windows ? " on Windows" : " on Linux"));
      TmuxScreen tmux;
      const std::string fifo = wait.piped ? "name.fifo" : "F.DAT";
      ASSERT_EQ(0, ::mkfifo(tmux.dir().File(fifo).c_str(), 0600));
      // Held open for reading and writing, so that nobody's open waits.
      const int writer = ::open(tmux.dir().File(fifo).c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      TmuxStart start;
      // Wine's console shows nothing when standard output leaves the terminal.
      start.stdoutToFile = start.stderrToFile = !windows;
      start.command = windows ? std::string("wine '") + QUIRALEN_WINDOWS_PROGRAM + "'"
                              : std::string("'") + QUIRALEN_BINARY + "'";
      if (wait.piped) {
        start.command += " <" + fifo;
        tmux.Run(start);
        ASSERT_EQ(1, ::write(writer, "T", 1));
        // The program has taken the letter: it waits for the rest.
        int unread = 1;
        for (int i = 0; i < 2000 && unread > 0; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          ASSERT_EQ(0, ::ioctl(writer, FIONREAD, &unread));
        }
        ASSERT_EQ(0, unread) << "the program did not read the pipe";
      } else {
        RunToPrompt(tmux, start);
        tmux.Type("F");
        tmux.Press("Enter");
        // The Windows build shows that it reads before the read; the Linux
        // build waits for the FIFO's data first.
        if (windows) {
          ASSERT_TRUE(tmux.WaitForRow(10, " Einlesen der Partie-Daten:"));
        } else {
          ASSERT_TRUE(tmux.WaitForRow(8, kPrompt + "F"));
          std::this_thread::sleep_for(std::chrono::seconds(1));
        }
      }
      tmux.Press("C-c");
      EXPECT_EQ(255, tmux.WaitForExitCode());
      ::close(writer);
    }
  }

  TmuxScreen tmux;
  TmuxStart start;
  start.stdoutToFile = start.stderrToFile = false;
  start.command = std::string("wine '") + QUIRALEN_WINDOWS_PROGRAM + "'";
  RunToPrompt(tmux, start);
  tmux.Type("aux");
  tmux.Press("Enter");
  EXPECT_EQ(2, tmux.WaitForExitCode());
  EXPECT_NE(std::string::npos, tmux.Rows(1, 25).find("Runtime error 002 at 0501:0020."));
}

}  // namespace
