// What the file systems of the operating systems share (file_io_posix.cc,
// file_io_windows.cc); the rest of the program sees only file_io.h.
#ifndef QUIRALEN_BASE_FILE_IO_SYSTEM_H_
#define QUIRALEN_BASE_FILE_IO_SYSTEM_H_

#include <cstddef>

#include "base/file_io.h"
#include "base/runtime_error.h"

/// The operating system's own file system.
FileSystem& SystemFileSystem();

namespace {

using file_io_site::kAtOpen;
constexpr Site kAtOpenDirectory{unit::kFileIo, 0x0002};
constexpr Site kAtRead{unit::kFileIo, 0x0003};
using file_io_site::kAtCreate;
constexpr Site kAtWrite{unit::kFileIo, 0x0006};
constexpr Site kAtCloseOutput{unit::kFileIo, 0x0007};
using file_io_site::kAtCreateResultsFile;
constexpr Site kAtEmpty{unit::kFileIo, 0x0009};
using file_io_site::kAtReadBound;
using file_io_site::kAtLocked;
using file_io_site::kAtCreateTerminal;
using file_io_site::kAtResultsFileReplaced;

// A long read goes in pieces of this size, so that a break is heard
// between them.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

}  // namespace

/// Acts on a break, if there was one (the check that SetInterruptCheck put
/// in place); otherwise the caller waits again.
void CheckInterrupt();

#endif  // QUIRALEN_BASE_FILE_IO_SYSTEM_H_
