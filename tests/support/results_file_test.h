// A fixture for what the explanations say of a results file: the text is
// read as T.DAT by the reader itself, on the fake file system with "T"
// typed, so that the tables and the reader's trace stand as a run leaves
// them; an explanation then runs on them and the test compares what
// standard error would say.
//
//   ASSERT_EQ(106, Read(" Partie 1\r\n 2\r\n 30A\r\n 20 B\r\n")->number);
//   EXPECT_EQ("T.DAT:3:2: Fehler 106: ...", Said([] { ... }));
#ifndef QUIRALEN_TESTS_SUPPORT_RESULTS_FILE_TEST_H_
#define QUIRALEN_TESTS_SUPPORT_RESULTS_FILE_TEST_H_

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/run_settings.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/results_reader.h"
#include "data/tables.h"
#include "explain/explanation_text.h"
#include "support/fake_file_system.h"
#include "support/fake_terminal.h"
#include "support/runtime_error_of.h"

class ResultsFileTest : public testing::Test {
 protected:
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }

  /// Reads the text as T.DAT; the runtime error that ended the read, or
  /// none.
  std::optional<RuntimeError> Read(const std::string& text) {
    Forget();
    files_.Put("T.DAT", text);
    FakeTerminal keys = FakeTerminal::Typing("T\r");
    Console console(keys);
    SetConsole(&console);
    std::optional<RuntimeError> error = ErrorOf(ReadResultsFile);
    SetConsole(nullptr);
    return error;
  }

  /// What standard error would say after the call, which explains the
  /// file read last: only what it adds.
  template <typename Call>
  static std::string Said(Call&& call) {
    TheDiagnostics().Reset();
    HandOverResultsFile();
    call();
    return TheDiagnostics().Render();
  }

  FakeFileSystem files_;

 private:
  // What a run keeps of the last one, as start-up clears it.
  static void Forget() {
    TheDiagnostics().Reset();
    ResetTables();
    nameTable.Reset();
    ResetReader();
    baseName.clear();
  }
};

#endif  // QUIRALEN_TESTS_SUPPORT_RESULTS_FILE_TEST_H_
