// The explanation of a report that cannot be created, with the fake file
// system answering the look-ups: the report named, and why.
#include "report/write_explanation.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/file_io.h"
#include "base/text_file.h"
#include "support/fake_file_system.h"
#include "support/runtime_error_of.h"

namespace {

class WriteExplanationTest : public testing::Test {
 protected:
  void SetUp() override { TheDiagnostics().Reset(); }
  void TearDown() override {
    // TearDown runs before files_ is destroyed, so the report is dropped while the fake file
    // system is still in place.
    reportFile.Abandon();
    TheDiagnostics().Reset();
  }

  // What the explanation says when creating the report raised `number`.
  std::string ExplainedCreate(const std::string& name, int number) {
    TheDiagnostics().Reset();
    reportFile.Abandon();
    files_.FailCreate(name, number);
    const std::optional<RuntimeError> error = ErrorOf([&] { reportFile.Create(name); });
    EXPECT_TRUE(error.has_value());
    if (!error) return {};
    EXPECT_TRUE(ConcernsReportFile(*error, reportFile));
    ExplainWritingError(*error, reportFile, "T", TheDiagnostics());
    return TheDiagnostics().Render();
  }

  FakeFileSystem files_;
  TextFile reportFile;
};

TEST_F(WriteExplanationTest, ARefusedCreateSaysWhatThePermissionsAndThePathDeny) {
  // Relative names start from here: T.PAR becomes /abend/T.PAR in the second message.
  files_.SetWorkingDirectory("/abend");
  files_.Protect("T.LST", Protection::kDirectory);
  EXPECT_EQ("T.LST: Fehler 005: Die Datei kann nicht angelegt werden. Das Verzeichnis "
            "„/abend“ ist schreibgeschützt; darin kann keine Datei angelegt werden.\n",
            ExplainedCreate("T.LST", 5));
  files_.Put("T.PAR", "alt");
  files_.Protect("T.PAR", Protection::kFile);
  EXPECT_EQ("T.PAR: Fehler 005: Die Datei kann nicht angelegt werden. Die Datei "
            "„/abend/T.PAR“ ist schreibgeschützt.\n",
            ExplainedCreate("T.PAR", 5));
  files_.PutDirectory("T.HTM");
  EXPECT_EQ("T.HTM: Fehler 005: Die Datei kann nicht angelegt werden. Das ist ein "
            "Verzeichnis.\n",
            ExplainedCreate("T.HTM", 5));
  // The fault is filed under the whole name but carries x, the step of the path that the message
  // blames.
  files_.SetPathFault("x/T.LST", {PathFault::Kind::kLoop, "x"});
  EXPECT_EQ("x/T.LST: Fehler 003: Die Datei kann nicht angelegt werden. „x“ ist ein "
            "symbolischer Link, der im Kreis verweist (eine Schleife symbolischer Links).\n",
            ExplainedCreate("x/T.LST", 3));
}

TEST_F(WriteExplanationTest, OnlyAFileErrorOfAReportInWorkConcernsTheReport) {
  EXPECT_FALSE(ConcernsReportFile(RuntimeError{5, FakeFileSystem::kAtFake}, reportFile));  // none in work
  reportFile.Create("T.LST");
  for (int number : {3, 4, 5, 101, 150, 162}) {
    EXPECT_TRUE(ConcernsReportFile(RuntimeError{number, FakeFileSystem::kAtFake}, reportFile)) << number;
  }
  for (int number : {2, 106, 149, 163, 200, 203, 215}) {
    EXPECT_FALSE(ConcernsReportFile(RuntimeError{number, FakeFileSystem::kAtFake}, reportFile)) << number;
  }
}

}  // namespace
