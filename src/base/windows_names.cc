#include "base/windows_names.h"

#include <cstdio>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The device that the last step of the name is, or "".
std::string DeviceOf(std::string_view name) {
  const std::string_view::size_type slash = name.find_last_of("/\\");
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // "COM1.DAT", "com1..", "COM1 .DAT": the part before the first dot,
  // without the blanks at its end.
  last = last.substr(0, last.find('.'));
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  const std::string stem = Upper(last);
  for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
    if (stem == device) return stem;
  }
  if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) {
    return {};
  }
  const std::string number = stem.substr(3);
  // 1 to 9, and the superscript ¹ ² ³, which Windows takes as well.
  if (number.size() == 1 && number[0] >= '1' && number[0] <= '9') return stem;
  if (number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3") return stem;
  return {};
}

}  // namespace

WindowsNameFault FindWindowsNameFault(std::string_view name) {
  std::string_view::size_type at = 0;
  // A long name's "\\?\" is no part of the name.
  if (name.substr(0, 4) == "\\\\?\\") at = 4;
  const std::string_view::size_type drive = at + 1;
  for (; at < name.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (c == ':' && at == drive && IsAsciiLetter(name[at - 1])) continue;
    if (c < 32) {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", c);
      return {WindowsNameFault::Kind::kForbiddenCharacter, code};
    }
    if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) {
      return {WindowsNameFault::Kind::kForbiddenCharacter, std::string(1, static_cast<char>(c))};
    }
  }
  std::string device = DeviceOf(name);
  if (!device.empty()) return {WindowsNameFault::Kind::kDevice, device};
  return {};
}
