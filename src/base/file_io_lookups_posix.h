// What the explanations of a failed open ask of a POSIX system's files
// (FileSystem's look-ups); none of these raises.
#ifndef QUIRALEN_BASE_FILE_IO_LOOKUPS_POSIX_H_
#define QUIRALEN_BASE_FILE_IO_LOOKUPS_POSIX_H_

#include <string>
#include <vector>

#include "base/file_io.h"

namespace posix {

/// True when the name leads to a directory.
bool IsDirectoryName(const std::string& name);
/// True when the name leads to anything.
bool NameExists(const std::string& name);
/// The name from the root, as FileSystem::FullFileName describes it.
std::string FullFileName(const std::string& name);
/// What on the way to the name keeps the system from it.
PathFault FindPathFault(const std::string& name);
/// The names in a directory, without "." and ".."; empty when it cannot be
/// read.
std::vector<std::string> DirectoryEntries(const std::string& directory);
/// What the permissions deny, as FileSystem::ProtectionOf describes it.
Protection ProtectionOf(const std::string& name, bool creating);

}  // namespace posix

#endif  // QUIRALEN_BASE_FILE_IO_LOOKUPS_POSIX_H_
