// The hints for a results file that is there under a name the program does
// not open: one whose extension differs only in letter case ("herbst.dat"
// for "herbst.DAT"), and one with a second extension that Windows hides
// ("Herbst.DAT.txt"), each with the way to rename it on this system.
#ifndef QUIRALEN_EXPLAIN_BASE_NAME_HINTS_H_
#define QUIRALEN_EXPLAIN_BASE_NAME_HINTS_H_

#include <string>

#include "base/diagnostics.h"

/// For the results file `name` (the base name and ".DAT") that does not
/// exist: the hint at the file beside it that is most likely meant, with
/// how to rename it. True when one was given.
bool HintAtFileUnderOtherName(const std::string& name, Diagnostics& out);

#endif  // QUIRALEN_EXPLAIN_BASE_NAME_HINTS_H_
