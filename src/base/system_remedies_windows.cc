#include "base/system_remedies.h"

#include <string>
#include <string_view>

// Windows users change a file's encoding in the Editor and its name in the
// Explorer; the letter case of a name does not count there.

std::string ToUtf8Remedy(std::string_view /*from*/) {
  return "im Editor öffnen und mit \u201EDatei\u201C, \u201ESpeichern unter\u201C und "
         "\u201ECodierung: UTF-8\u201C neu speichern";
}

std::string RenameRemedy(const std::string& /*from*/, const std::string& to) {
  return "im Explorer in \u201E" + to + "\u201C umbenennen";
}

std::string HiddenExtensionRemedy(const std::string& file, const std::string& wanted) {
  const std::string::size_type dot = file.find_last_of('.');
  const std::string hidden = dot == std::string::npos ? std::string() : file.substr(dot);
  return "Der Explorer zeigt die Endung \u201E" + hidden + "\u201C nicht an; Abhilfe: im "
         "Explorer unter \u201EAnsicht\u201C die \u201EDateinamenerweiterungen\u201C "
         "einschalten und die Datei in \u201E" + wanted + "\u201C umbenennen.";
}

std::string ShellWord(std::string_view name) {
  for (char c : name) {
    if (c == ' ' || c == '&' || c == '^' || c == '(' || c == ')' || c == '%' || c == '\'') {
      return "\"" + std::string(name) + "\"";
    }
  }
  return std::string(name);
}
