// A fixture for what the explanations say of a results file: the text is
// read as T.DAT by the reader itself, on the fake file system, so that the
// tournament and the reader's trace stand as a run leaves them; an
// explanation then runs on them and the test compares what standard error
// would say.
//
//   ASSERT_EQ(106, Read(" Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n")->number);
//   EXPECT_EQ("T.DAT:3:2: Fehler 106: ...",
//             Said([&](const ResultsFile& f) { ExplainReadingError(f, ...); }));
#ifndef QUIRALEN_TESTS_SUPPORT_RESULTS_FILE_TEST_H_
#define QUIRALEN_TESTS_SUPPORT_RESULTS_FILE_TEST_H_

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/results_reader.h"
#include "data/tournament.h"
#include "explain/explanation_text.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"
#include "support/tournament_builder.h"

class ResultsFileTest : public testing::Test {
 protected:
  void SetUp() override { TheDiagnostics().Reset(); }
  void TearDown() override { TheDiagnostics().Reset(); }

  /// Reads the text as T.DAT into a new tournament; the runtime error that
  /// ended the read, or none.
  std::optional<RuntimeError> Read(const std::string& text) {
    TheDiagnostics().Reset();
    tournament_ = NewTournament();
    files_.Put("T.DAT", text);
    FakeTerminal keys = FakeTerminal::Typing("");
    Console console(keys);
    SetConsole(&console);
    std::optional<RuntimeError> error =
        ErrorOf([&] { ReadResultsFile(files_, "T", *tournament_); });
    SetConsole(nullptr);
    return error;
  }

  /// What standard error would say after the call, which explains the
  /// file read last: only what it adds.
  template <typename Call>
  std::string Said(Call&& call) {
    Diagnostics& out = TheDiagnostics();
    out.Reset();
    const ResultsFile file(*tournament_, "T", out);
    call(file);
    return out.Render();
  }

  /// The file read last, as an explanation reads it, told to diagnostics
  /// of its own that no test looks at.
  ResultsFile File() {
    aside_.Reset();
    return ResultsFile(*tournament_, "T", aside_);
  }

  /// The tournament read last.
  Tournament& t() { return *tournament_; }

  FakeFileSystem files_;

 private:
  std::unique_ptr<Tournament> tournament_ = NewTournament();
  Diagnostics aside_;
};

#endif  // QUIRALEN_TESTS_SUPPORT_RESULTS_FILE_TEST_H_
