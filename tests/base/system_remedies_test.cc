// The Linux build's remedies: a name in a suggested command is one word of
// the shell whatever it holds, and reads back as itself.
#include "base/system_remedies.h"

#include <string>

#include <gtest/gtest.h>

#include "support/piped_run.h"

namespace {

TEST(SystemRemedies, ANameInACommandIsOneShellWordThatReadsBackAsItself) {
  struct Case {
    std::string name;
    std::string word;
  };
  const Case kCases[] = {
      {"herbst.dat", "herbst.dat"},
      {"liga/Herbst_2026-1.DAT", "liga/Herbst_2026-1.DAT"},
      {"Mein Herbst.dat", "'Mein Herbst.dat'"},
      {"Annas 'alte' Liga.dat", "'Annas '\\''alte'\\'' Liga.dat'"},
      {"$HOME;rm *.dat", "'$HOME;rm *.dat'"},
      {"-n.dat", "'./-n.dat'"},
      {"Jürgen.dat", "'Jürgen.dat'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.word, ShellWord(c.name));
    // The shell gives the word back as one argument, the name itself.
    const CommandOutcome echoed = RunCommand({"sh", "-c", "printf '%s|' " + ShellWord(c.name)});
    EXPECT_EQ(0, echoed.exitCode);
    const std::string expected = (c.name.front() == '-' ? "./" : "") + c.name + "|";
    EXPECT_EQ(expected, echoed.output);
  }
  EXPECT_EQ("mit „mv 'Mein Herbst.dat' 'Mein Herbst.DAT'“ umbenennen",
            RenameRemedy("Mein Herbst.dat", "Mein Herbst.DAT"));
}

}  // namespace
