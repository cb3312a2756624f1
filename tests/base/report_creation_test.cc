// The one way a report is created: which refusal wins when several apply,
// what a refusal leaves, and what a report that passes gets. A scripted
// system answers the primitives and notes what was done to the file.
#include "base/report_creation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io_system.h"
#include "support/runtime_error_of.h"

namespace {

using namespace file_io_site;

// What the system answers; by default a new regular report that passes.
struct Script {
  bool takesName = true;
  bool begun = false;
  bool replacedBefore = false;  // at the first check
  bool replacedAfter = false;   // at the check under the report's lock
  bool namesDevice = false;
  ReportNameLook look;
  bool openFails = false;
  int openError = 5;
  bool fifoWithoutReader = false;
  bool resultsFile = false;
  bool terminal = false;
  bool regular = true;
  bool wasEmpty = true;
  bool lockRefused = false;
  bool locksReports = true;
  int emptyError = 0;
};

class ScriptedSystem {
 public:
  explicit ScriptedSystem(const Script& script) : script_(script) {}
  const std::vector<std::string>& Done() const { return done_; }

  class Report {
   public:
    explicit Report(ScriptedSystem& system) : system_(system) {}
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report() {
      if (!handedOver_) system_.done_.push_back("close");
    }
    bool IsResultsFile() const { return system_.script_.resultsFile; }
    bool IsTerminal() const { return system_.script_.terminal; }
    bool IsRegular() const { return system_.script_.regular; }
    bool WasEmpty() const { return system_.script_.wasEmpty; }
    bool Lock() {
      system_.done_.push_back("lock");
      return !system_.script_.lockRefused;
    }
    int Empty() {
      system_.done_.push_back("empty");
      return system_.script_.emptyError;
    }
    std::unique_ptr<OutputFile> ForWriting() {
      handedOver_ = true;
      system_.done_.push_back("write");
      return std::make_unique<Written>();
    }

   private:
    ScriptedSystem& system_;
    bool handedOver_ = false;
  };

  bool TakesName(const std::string&) { return script_.takesName; }
  bool ReportsBegun() const { return script_.begun; }
  bool ResultsFileReplaced() const {
    return replacedChecks_++ == 0 ? script_.replacedBefore : script_.replacedAfter;
  }
  bool NamesDevice(const std::string&) { return script_.namesDevice; }
  ReportNameLook LookAt(const std::string&) { return script_.look; }
  ReportOpening<Report> OpenWithoutEmptying(const std::string&) {
    done_.push_back("open");
    ReportOpening<Report> opening;
    if (script_.openFails) {
      opening.errorNumber = script_.openError;
      opening.fifoWithoutReader = script_.fifoWithoutReader;
    } else {
      opening.report = std::make_unique<Report>(*this);
    }
    return opening;
  }
  bool LocksReports() const { return script_.locksReports; }
  void RemoveMadeFile(const std::string&) { done_.push_back("remove"); }

 private:
  class Written : public OutputFile {
    void Write(const char*, std::size_t) override {}
    void Close() override {}
  };

  Script script_;
  mutable int replacedChecks_ = 0;
  std::vector<std::string> done_;
};

struct Case {
  const char* what;
  Script script;
  std::optional<RuntimeError> error;  // none: the report is handed over
  std::vector<std::string> done;
};

Script With(void (*change)(Script&)) {
  Script script;
  change(script);
  return script;
}

RuntimeError Error(int number, Site site) { return RuntimeError{number, site}; }

TEST(ReportCreation, TheFirstRefusalWinsAndLeavesTheFileAsItWas) {
  const std::vector<std::string> none;
  const std::vector<std::string> closed = {"open", "close"};
  const std::vector<std::string> lockedAndClosed = {"open", "lock", "close"};
  const Case cases[] = {
      {"a name the system cannot take, before a replaced results file",
       With([](Script& s) { s.takesName = false; s.replacedBefore = true; }),
       Error(3, kAtCreate), none},
      {"a replaced results file, before a device's name",
       With([](Script& s) { s.replacedBefore = true; s.namesDevice = true; }),
       Error(5, kAtResultsFileReplaced), none},
      {"once the reports have begun, the replaced file is not asked",
       With([](Script& s) { s.begun = true; s.replacedBefore = true; s.namesDevice = true; }),
       Error(5, kAtCreateTerminal), none},
      {"a device's name, before a read-only file",
       With([](Script& s) { s.namesDevice = true; s.look.writeProtected = true; }),
       Error(5, kAtCreateTerminal), none},
      {"a read-only file is never opened",
       With([](Script& s) { s.look = {true, true, false}; }), Error(5, kAtCreate), none},
      {"a read-only results file is told as the results file",
       With([](Script& s) { s.look = {true, true, true}; s.resultsFile = true; }),
       Error(5, kAtCreateResultsFile), closed},
      {"a FIFO that no one reads",
       With([](Script& s) { s.openFails = true; s.openError = 162; s.fifoWithoutReader = true; }),
       Error(152, kAtCreateFifo), {"open"}},
      {"an open that fails gives its number",
       With([](Script& s) { s.openFails = true; s.openError = 4; }), Error(4, kAtCreate),
       {"open"}},
      {"the results file, before a terminal",
       With([](Script& s) { s.resultsFile = true; s.terminal = true; s.regular = false; }),
       Error(5, kAtCreateResultsFile), closed},
      {"a terminal", With([](Script& s) { s.terminal = true; s.regular = false; }),
       Error(5, kAtCreateTerminal), closed},
      {"a report locked elsewhere that this open made is taken away while open",
       With([](Script& s) { s.lockRefused = true; s.replacedAfter = true; }),
       Error(5, kAtReportLocked), {"open", "lock", "remove", "close"}},
      {"an existing report locked elsewhere stays",
       With([](Script& s) { s.lockRefused = true; s.look.exists = true; }),
       Error(5, kAtReportLocked), lockedAndClosed},
      {"a made report that someone wrote to meanwhile stays",
       With([](Script& s) { s.lockRefused = true; s.wasEmpty = false; }),
       Error(5, kAtReportLocked), lockedAndClosed},
      {"the results file replaced before the report's lock was taken",
       With([](Script& s) { s.replacedAfter = true; s.emptyError = 101; }),
       Error(5, kAtResultsFileReplaced), {"open", "lock", "remove", "close"}},
      {"a report that cannot be emptied",
       With([](Script& s) { s.emptyError = 150; }), Error(150, kAtEmpty),
       {"open", "lock", "empty", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSystem system(c.script);
    std::optional<RuntimeError> error = ErrorOf([&] { CreateReport(system, "T.PAR"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(c.error->number, error->number);
    EXPECT_EQ(c.error->site, error->site);
    EXPECT_EQ(c.done, system.Done());
  }
}

TEST(ReportCreation, WhatAPassingReportGets) {
  const Case cases[] = {
      {"a regular file is locked and emptied", Script{}, std::nullopt,
       {"open", "lock", "empty", "write"}},
      {"once begun, a run writes its reports whatever its results file became",
       With([](Script& s) { s.begun = true; s.replacedBefore = true; s.replacedAfter = true; }),
       std::nullopt, {"open", "lock", "empty", "write"}},
      {"a device or a FIFO is neither locked nor emptied",
       With([](Script& s) { s.regular = false; s.lockRefused = true; s.emptyError = 5; }),
       std::nullopt, {"open", "write"}},
      {"a system that locks no reports checks the results file once",
       With([](Script& s) { s.locksReports = false; s.lockRefused = true; s.replacedAfter = true; }),
       std::nullopt, {"open", "empty", "write"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSystem system(c.script);
    std::unique_ptr<OutputFile> file;
    EXPECT_EQ(0, RuntimeErrorOf([&] { file = CreateReport(system, "T.PAR"); }));
    EXPECT_NE(nullptr, file);
    EXPECT_EQ(c.done, system.Done());
  }
}

}  // namespace
