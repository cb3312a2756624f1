// What the file systems of the operating systems share (file_io_posix.cc,
// file_io_windows.cc); the rest of the program sees only file_io.h.
#ifndef QUIRALEN_BASE_FILE_IO_SYSTEM_H_
#define QUIRALEN_BASE_FILE_IO_SYSTEM_H_

#include <cstddef>

#include "base/file_io.h"
#include "base/runtime_error.h"

/// The operating system's own file system.
FileSystem& SystemFileSystem();

/// Sites of the runtime errors that only the file systems raise; the others
/// are in file_io.h.
namespace file_io_site {
inline constexpr Site kAtOpenDirectory{unit::kFileIo, 0x0002};
inline constexpr Site kAtRead{unit::kFileIo, 0x0003};
inline constexpr Site kAtWrite{unit::kFileIo, 0x0006};
inline constexpr Site kAtCloseOutput{unit::kFileIo, 0x0007};
inline constexpr Site kAtEmpty{unit::kFileIo, 0x0009};
}  // namespace file_io_site

/// A long read goes in pieces of this size, so that a break is heard
/// between them.
inline constexpr std::size_t kReadPiece = std::size_t{1} << 20;

/// What ends the directory part of a name: a slash, and on Windows also a
/// backslash and the colon of a drive ("C:"), which stays with the
/// directory.
extern const char kDirectorySeparators[];

/// Acts on a break, if there was one (the check that SetInterruptCheck put
/// in place); otherwise the caller waits again.
void CheckInterrupt();

#endif  // QUIRALEN_BASE_FILE_IO_SYSTEM_H_
