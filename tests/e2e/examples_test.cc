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
// played once or twice; VEREIN a club of today as a Linux editor saves it
// (UTF-8, LF line ends), its members' names in their own scripts.
const char* const kExampleBaseNames[] = {"BEISPIEL", "SAISON", "VEREIN"};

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

// The UTF-8 example's text reports line up in a terminal: every ranking
// line's numbers begin in the same column, counted by display width (wide
// characters take two), as a monospace editor shows them.
TEST(Examples, Utf8ExampleColumnsLineUpByDisplayWidth) {
  const std::string list = ReadExample("VEREIN.LST");
  ASSERT_FALSE(list.empty());
  std::size_t lines = 0;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find("\r\n", at);
    const std::string line = list.substr(at, end - at);
    at = end + 2;
    if (line.size() < 6 || line.substr(4, 2) != ".)") continue;
    // Columns: one per character, two for the CJK, Hangul and emoji blocks.
    std::size_t column = 0;
    std::size_t dotsEnd = 0;
    for (std::size_t i = 0; i < line.size();) {
      const unsigned char lead = static_cast<unsigned char>(line[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const bool wide = (lead == 0xE4 || lead == 0xE5 || lead == 0xE6 || lead == 0xE7 ||
                         lead == 0xE8 || lead == 0xE9 || lead == 0xEA || lead == 0xEB ||
                         lead == 0xEC || lead == 0xED || lead == 0xF0) && length > 2;
      column += wide ? 2 : 1;
      i += length;
      if (line[i - 1] == '.' && (i == line.size() || line[i] == ' ')) dotsEnd = column;
    }
    ++lines;
    EXPECT_EQ(38u, dotsEnd) << line;
    EXPECT_EQ(79u, column) << line;
  }
  EXPECT_EQ(21u, lines);
}

}  // namespace
