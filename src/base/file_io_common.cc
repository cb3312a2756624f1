// What the file layer is on every system: the check for a break, the
// directory part of a name, and the file system in use.
#include "base/file_io.h"

#include "base/file_io_system.h"

namespace {

InterruptCheck interruptCheck = nullptr;
FileSystem* fileSystemInUse = nullptr;

}  // namespace

void CheckInterrupt() {
  if (interruptCheck != nullptr) interruptCheck();
}

void SetInterruptCheck(InterruptCheck check) { interruptCheck = check; }

std::string DirectoryOf(const std::string& name) {
  std::string::size_type slash = name.find_last_of(kDirectorySeparators);
  if (slash == std::string::npos) return ".";
  // The root is a directory, and so is a drive ("C:").
  if (slash == 0 || name[slash] == ':') return name.substr(0, slash + 1);
  return name.substr(0, slash);
}

FileSystem& TheFileSystem() {
  return fileSystemInUse != nullptr ? *fileSystemInUse : SystemFileSystem();
}

void SetFileSystem(FileSystem* fileSystem) { fileSystemInUse = fileSystem; }
