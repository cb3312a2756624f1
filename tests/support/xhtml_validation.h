// Validates a page as XHTML 1.1 against its DTD with xmllint. The DTD comes
// from the system XML catalog (Debian's w3c-sgml-lib); nothing is fetched.
//
//   EXPECT_EQ("", XhtmlValidationErrors(pageBytes));
#ifndef QUIRALEN_TESTS_SUPPORT_XHTML_VALIDATION_H_
#define QUIRALEN_TESTS_SUPPORT_XHTML_VALIDATION_H_

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/piped_run.h"

/// What xmllint says against the page; "" when it is valid XHTML 1.1. A
/// missing xmllint or DTD is a complaint too, naming the package to install.
inline std::string XhtmlValidationErrors(const std::string& pageBytes) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    return "xmllint is missing: install the packages libxml2-utils and "
           "w3c-sgml-lib";
  }
  TempDir dir;
  dir.WriteFile("page.htm", pageBytes);
  std::string command =
      "xmllint --valid --nonet --noout '" + dir.File("page.htm") + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "xmllint could not be started";
  std::string output;
  char chunk[512];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    output.append(chunk, got);
  }
  int status = ::pclose(pipe);
  bool valid = WIFEXITED(status) && WEXITSTATUS(status) == 0 && output.empty();
  if (valid) return "";
  if (output.find("failed to load external entity") != std::string::npos ||
      output.find("Could not load") != std::string::npos) {
    output += "(the XHTML 1.1 DTD is not in the XML catalog: install the "
              "package w3c-sgml-lib)\n";
  }
  return output.empty() ? "xmllint failed without a message" : output;
}

#endif  // QUIRALEN_TESTS_SUPPORT_XHTML_VALIDATION_H_
