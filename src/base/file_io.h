// The thin layer over the operating system's files. Every operation raises
// its runtime error itself; tests put a fake file system in its place.
#ifndef QUIRALEN_BASE_FILE_IO_H_
#define QUIRALEN_BASE_FILE_IO_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/runtime_error.h"

/// A file open for reading, read once from front to back.
class InputFile {
 public:
  virtual ~InputFile() = default;
  /// Reads the rest of the file; raises the system's error number on failure,
  /// and 203 when a source that is not a regular file goes on beyond
  /// kMaxUnsizedInput bytes (or a regular file grows by more than that).
  virtual std::string ReadAll() = 0;
  /// Ends the reading. The operating system's file stays open to the end of
  /// the run (the file system holds it).
  virtual void Close() = 0;
};

/// A file open for writing.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  /// Writes the bytes; raises 101 when the file takes fewer, 150 and up for a
  /// device fault.
  virtual void Write(const char* bytes, std::size_t count) = 0;
  /// Closes the file; raises 101 or 150 and up on failure.
  virtual void Close() = 0;
  /// Makes sure that the blocks written so far are in the file, when the
  /// run ends with the file still open; raises nothing.
  virtual void KeepWrittenBlocks() {}
};

/// What on the way to a name keeps the system from it: the first directory
/// that is missing, the first step that is a file and no directory, or a
/// loop of symbolic links (a directory on the way, or the name itself).
struct PathFault {
  enum class Kind { kNone, kMissing, kNotDirectory, kLoop };
  Kind kind = Kind::kNone;
  std::string part;  // the name up to that step
};

/// The process that holds a file's lock, as far as the system tells.
struct LockHolder {
  long pid = 0;             // 0: not known
  std::string command;      // its command name; "" when not known
  bool thisProgram = false; // true when it runs this very program
};

/// What the permissions deny when a file cannot be opened.
enum class Protection { kUnknown, kFile, kDirectory };

/// The directory part of a name ("." when it has none, "/" for one right
/// under the root).
std::string DirectoryOf(const std::string& name);

/// Opens and creates files by name, and tells the explanations of a failed
/// open what they ask of the files afterwards.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens an existing file for reading only and keeps it open, locked,
  /// for the rest of the run (a lock that the process already holds through
  /// a descriptor it was given counts as its own, is never converted or
  /// dropped, and gets a lock of the run's own beside it); raises 2 (no such file,
  /// or a name holding a NUL byte), 3 (no such directory), 4 (too many open
  /// files) or 5 (access denied, a directory, or another process holds the
  /// file's lock).
  virtual std::unique_ptr<InputFile> OpenForReading(const std::string& name) = 0;
  /// Creates the file, or empties an existing one; raises 3, 4 or 5, also 5
  /// when the name leads to the file opened for reading (a link to the
  /// results file) or to a terminal, when an existing file may be written
  /// by no one (read-only), when another process holds the report's lock
  /// (at kAtReportLocked: another run writes the reports of this base), or,
  /// until the run has begun its reports, when the name of the file opened
  /// for reading leads to another file now (it was replaced during the
  /// run), before anything of it is changed, and 152 at once for a FIFO
  /// that no one reads (at kAtCreateFifo). A report that is a regular file
  /// stays locked to the end of the run.
  virtual std::unique_ptr<OutputFile> Create(const std::string& name) = 0;
  /// True when the file opened for reading is a regular file.
  virtual bool ReadsRegularFile() const { return true; }
  /// Who holds, now, the lock that refused the file (the results file, or
  /// a report at kAtReportLocked); pid 0 when it cannot be known.
  virtual LockHolder LockHolderOf(const std::string& /*name*/) { return {}; }

  // What the explanations of a failed open ask afterwards; none of these
  // raises.
  /// True when the name leads to a directory.
  virtual bool IsDirectoryName(const std::string& name) = 0;
  /// True when the name leads to anything.
  virtual bool NameExists(const std::string& name) = 0;
  /// The name from the root, its directory as the system finds it (through
  /// symbolic links); without "." and ".." steps when the directory is not
  /// there, and the name itself when the current directory is unknown.
  virtual std::string FullFileName(const std::string& name) = 0;
  /// What on the way to the name keeps the system from it (PathFault).
  virtual PathFault FindPathFault(const std::string& name) = 0;
  /// The names in a directory, without "." and ".."; empty when it cannot
  /// be read.
  virtual std::vector<std::string> DirectoryEntries(const std::string& directory) = 0;
  /// For reading: the directory that may not be searched, or the file that
  /// may not be read; for creating: the directory that may not be searched
  /// or written, or the existing file that may not be written. kUnknown when
  /// the permissions allow it.
  virtual Protection ProtectionOf(const std::string& name, bool creating) = 0;
};

/// The most bytes read from a source whose size is not known beforehand (a
/// pipe, a device), and the most a regular file may grow while it is read.
constexpr std::size_t kMaxUnsizedInput = std::size_t{64} << 20;

/// What a wait for a file calls when a signal interrupts it, and between the
/// pieces of a long read: it ends the run when the break key was pressed and
/// returns otherwise. Without one the wait goes on.
using InterruptCheck = void (*)();

/// Puts the check in place (nullptr: none).
void SetInterruptCheck(InterruptCheck check);

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
/// that no file the run opens becomes standard input or output.
void OpenStandardDescriptors();

/// The file system in use: the operating system's unless a test set another.
FileSystem& TheFileSystem();

/// Puts a file system in place (nullptr: the operating system's again).
void SetFileSystem(FileSystem* fileSystem);

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace file_io_site {
inline constexpr Site kAtOpen{unit::kFileIo, 0x0001};
inline constexpr Site kAtCreate{unit::kFileIo, 0x0005};
inline constexpr Site kAtCreateResultsFile{unit::kFileIo, 0x0008};
inline constexpr Site kAtReadBound{unit::kFileIo, 0x000A};
inline constexpr Site kAtLocked{unit::kFileIo, 0x000B};
inline constexpr Site kAtCreateTerminal{unit::kFileIo, 0x000C};
inline constexpr Site kAtResultsFileReplaced{unit::kFileIo, 0x000D};
inline constexpr Site kAtCreateFifo{unit::kFileIo, 0x000E};
inline constexpr Site kAtReportLocked{unit::kFileIo, 0x000F};
}  // namespace file_io_site

#endif  // QUIRALEN_BASE_FILE_IO_H_
