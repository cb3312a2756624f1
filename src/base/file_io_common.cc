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
#ifdef _WIN32
  // Windows takes both slashes, and a drive ("C:") is a directory.
  std::string::size_type slash = name.find_last_of("/\\:");
  if (slash != std::string::npos && name[slash] == ':') return name.substr(0, slash + 1);
#else
  std::string::size_type slash = name.find_last_of('/');
#endif
  if (slash == std::string::npos) return ".";
  if (slash == 0) return name.substr(0, 1);
  return name.substr(0, slash);
}

FileSystem& TheFileSystem() {
  return fileSystemInUse != nullptr ? *fileSystemInUse : SystemFileSystem();
}

void SetFileSystem(FileSystem* fileSystem) { fileSystemInUse = fileSystem; }
