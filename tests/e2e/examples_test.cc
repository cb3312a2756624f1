// The examples in examples/ and their committed reports: a run of the real
// program on each results file must reproduce all three reports byte for
// byte.
#include <gtest/gtest.h>

#include <string>

#include "support/piped_run.h"
#include "support/test_files.h"

namespace {


// "" when both are equal; otherwise the first line (counted from 1, split
// at LF) in which they part, with both versions of it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
  lineStart = (lineStart == std::string::npos || lineStart >= at) ? 0 : lineStart + 1;
  int lineNumber = 1;
  for (size_t i = 0; i < lineStart; ++i) lineNumber += expected[i] == '\n';
  auto lineFrom = [lineStart](const std::string& text) {
    if (lineStart >= text.size()) return std::string("<end of file>");
    size_t end = text.find('\n', lineStart);
    return text.substr(lineStart, end == std::string::npos ? std::string::npos
                                                            : end + 1 - lineStart);
  };
  return "line " + std::to_string(lineNumber) + ": expected \"" + lineFrom(expected) +
         "\", got \"" + lineFrom(actual) + "\" (sizes " + std::to_string(expected.size()) +
         " and " + std::to_string(actual.size()) + ")";
}

TEST(FirstDifference, NamesTheLineWhereTheTextsPart) {
  EXPECT_EQ("", FirstDifference("a\r\nb\r\n", "a\r\nb\r\n"));
  EXPECT_EQ("line 2: expected \"bc\r\n\", got \"bd\r\n\" (sizes 7 and 7)",
            FirstDifference("a\r\nbc\r\n", "a\r\nbd\r\n"));
  EXPECT_EQ("line 1: expected \"a\r\n\", got \"a\" (sizes 3 and 1)",
            FirstDifference("a\r\n", "a"));
  EXPECT_EQ("line 2: expected \"<end of file>\", got \"x\" (sizes 3 and 4)",
            FirstDifference("a\r\n", "a\r\nx"));
}

// BEISPIEL is the small run new users start with; SAISON a club season of
// 120 games with umlauts in code page 437, negative points and guests who
// played once or twice.
const char* const kExampleBaseNames[] = {"BEISPIEL", "SAISON"};

TEST(Examples, RunsReproduceTheCommittedReports) {
  for (const char* baseName : kExampleBaseNames) {
    SCOPED_TRACE(baseName);
    const std::string results = ReadExample(std::string(baseName) + ".DAT");
    ASSERT_FALSE(results.empty()) << "missing examples/" << baseName << ".DAT";
    TempDir dir;
    dir.WriteFile(std::string(baseName) + ".DAT", results);

    RunOutcome outcome = RunPiped(dir.path(), std::string(baseName) + "\r");

    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ("", outcome.stdoutBytes);
    EXPECT_EQ("", outcome.stderrBytes);  // nothing to explain or warn of
    for (const std::string& extension : kReportExtensions) {
      const std::string name = std::string(baseName) + extension;
      SCOPED_TRACE(name);
      const std::string reference = ReadExample(name);
      ASSERT_FALSE(reference.empty()) << "missing examples/" << name;
      ASSERT_TRUE(dir.Exists(name));
      EXPECT_EQ("", FirstDifference(reference, dir.ReadFile(name)));
    }
  }
}

}  // namespace
