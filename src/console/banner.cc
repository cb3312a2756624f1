/*
 * Paints the opening screen through the console in use: a clear, one empty row, the framed title
 * and another empty row.
 */
#include "console/banner.h"

#include "console/console.h"

namespace {

// Each line has 79 characters, so that none of them wraps; "f\x81r" is
// "für" in code page 437.
constexpr char kRuleLine[] =
    " ##############################################################################";
// The escape \x81 ends before "r" because r is no hex digit; a letter from a to f there would be
// read as part of the number.
constexpr char kTitleLine[] =
    " # QUIRALEN/PC  (Ranglisten f\x81r Mehrpersonenspiele)"
    "                           #";
constexpr char kVersionLine[] =
    " # Version 1.18                                            "
    "[2002-12-31 14:46] #";

// sizeof counts the closing NUL, hence the - 1.
static_assert(sizeof kRuleLine - 1 == 79);
static_assert(sizeof kTitleLine - 1 == 79);
static_assert(sizeof kVersionLine - 1 == 79);

}  // namespace

void ShowBanner() {
  Console& console = TheConsole();
  console.ClearScreen();
  console.WriteLineEnd();
  console.Write(kRuleLine);
  console.WriteLineEnd();
  console.Write(kTitleLine);
  console.WriteLineEnd();
  console.Write(kVersionLine);
  console.WriteLineEnd();
  console.Write(kRuleLine);
  console.WriteLineEnd();
  console.WriteLineEnd();
}
