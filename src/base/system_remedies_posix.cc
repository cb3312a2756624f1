#include "base/system_remedies.h"

#include <string>
#include <string_view>

namespace {

bool IsPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
}

// A command as a message shows it.
std::string Command(const std::string& text) { return "\u201E" + text + "\u201C"; }

}  // namespace

std::string ToUtf8Remedy(std::string_view from) {
  return "mit " + Command("iconv -f " + std::string(from) + " -t UTF-8") + " nach UTF-8 umwandeln";
}

std::string RenameRemedy(const std::string& from, const std::string& to) {
  return "mit " + Command("mv " + ShellWord(from) + " " + ShellWord(to)) + " umbenennen";
}

std::string HiddenExtensionRemedy(const std::string& file, const std::string& wanted) {
  return "Abhilfe: die Datei " + RenameRemedy(file, wanted) + ".";
}

std::string ShellWord(std::string_view name) {
  bool plain = !name.empty() && name.front() != '-';
  for (char c : name) plain = plain && IsPlain(c);
  if (plain) return std::string(name);
  // A leading "-" would be read as an option: "./" keeps it a name.
  std::string word = !name.empty() && name.front() == '-' ? "'./" : "'";
  for (char c : name) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}
