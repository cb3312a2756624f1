// Validates a page as XHTML 1.1 against its DTD with xmllint. The DTD comes
// from the system XML catalog (Debian's w3c-sgml-lib); nothing is fetched.
//
//   EXPECT_EQ("", XhtmlValidationErrors(pageBytes));
#ifndef QUIRALEN_TESTS_SUPPORT_XHTML_VALIDATION_H_
#define QUIRALEN_TESTS_SUPPORT_XHTML_VALIDATION_H_

#include <string>

#include "support/piped_run.h"

/// What xmllint says against the page; "" when it is valid XHTML 1.1. A
/// missing xmllint or DTD is a complaint too, naming the package to install.
inline std::string XhtmlValidationErrors(const std::string& pageBytes) {
  TempDir dir;
  dir.WriteFile("page.htm", pageBytes);
  CommandOutcome run =
      RunCommand({"xmllint", "--valid", "--nonet", "--noout", dir.File("page.htm")}, true);
  // 127: no xmllint on the PATH (xmllint itself ends with at most 10).
  if (run.exitCode == 127 && run.output.empty()) {
    return "xmllint is missing: install the packages libxml2-utils and "
           "w3c-sgml-lib";
  }
  std::string output = run.output;
  bool valid = run.exitCode == 0 && output.empty();
  if (valid) return "";
  if (output.find("failed to load external entity") != std::string::npos ||
      output.find("Could not load") != std::string::npos) {
    output += "(the XHTML 1.1 DTD is not in the XML catalog: install the "
              "package w3c-sgml-lib)\n";
  }
  return output.empty() ? "xmllint failed without a message" : output;
}

#endif  // QUIRALEN_TESTS_SUPPORT_XHTML_VALIDATION_H_
