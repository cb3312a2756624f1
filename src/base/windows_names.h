// The names that Windows never takes as a file's name: a device's name
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension
// or blanks and dots after it, in any case) and a name with a character
// that no file name may hold (< > : " | ? * and the control characters).
// Plain logic, the same on every system: the Windows build refuses such a
// results file's name before it opens anything, and the explanation tells
// the one it found.
#ifndef QUIRALEN_BASE_WINDOWS_NAMES_H_
#define QUIRALEN_BASE_WINDOWS_NAMES_H_

#include <string>
#include <string_view>

#include "base/runtime_error.h"

/// Why Windows takes a name as no file's name.
struct WindowsNameFault {
  enum class Kind { kNone, kDevice, kForbiddenCharacter };
  Kind kind = Kind::kNone;
  /// The device in upper case ("COM1"), or the forbidden character as it
  /// stands in the name ("*"; a control character as "U+0009").
  std::string what;
};

/// The fault of a name as Windows reads it: its last step a device, or a
/// forbidden character anywhere in it (a colon only as the drive's, "C:",
/// and the "\\?\" of a long name allowed).
WindowsNameFault FindWindowsNameFault(std::string_view name);

namespace file_io_site {
/// The results file's name is a device's (error 2).
inline constexpr Site kAtDeviceName{unit::kFileIo, 0x0020};
/// The results file's name holds a character that Windows forbids (2).
inline constexpr Site kAtForbiddenCharacter{unit::kFileIo, 0x0021};
}  // namespace file_io_site

#endif  // QUIRALEN_BASE_WINDOWS_NAMES_H_
