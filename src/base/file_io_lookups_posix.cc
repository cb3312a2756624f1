// What the explanations of a failed open ask of the system's files on a
// POSIX system; the POSIX file system answers with these.
#include "base/file_io_lookups_posix.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// True when the permissions deny the access (not when the name is missing).
bool Denied(const std::string& name, int mode) {
  return ::access(name.c_str(), mode) != 0 && errno == EACCES;
}

// The name from the root, made from the name's steps alone.
std::string LexicalFullName(const std::string& name) {
  std::string joined = name;
  if (name.empty() || name[0] != '/') {
    std::vector<char> directory(4096);
    if (::getcwd(directory.data(), directory.size()) == nullptr) return name;
    joined = std::string(directory.data()) + "/" + name;
  }
  // Step by step: "." stays, ".." goes back one, empty steps vanish.
  std::vector<std::string> steps;
  std::string::size_type at = 0;
  while (at <= joined.size()) {
    std::string::size_type slash = joined.find('/', at);
    if (slash == std::string::npos) slash = joined.size();
    std::string step = joined.substr(at, slash - at);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = slash + 1;
  }
  std::string full;
  for (const std::string& step : steps) full += "/" + step;
  return full.empty() ? "/" : full;
}

// The name with every link and step resolved by the system; "" when it
// cannot be resolved.
std::string ResolvedName(const std::string& name) {
  char* real = ::realpath(name.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string full = real;
  std::free(real);
  return full;
}

}  // namespace

namespace posix {

bool IsDirectoryName(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool NameExists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0;
}

Protection ProtectionOf(const std::string& name, bool creating) {
  const std::string directory = DirectoryOf(name);
  // The directory first: without its search permission the file itself
  // cannot be looked at.
  if (Denied(directory, X_OK)) return Protection::kDirectory;
  if (NameExists(name)) {
    // A regular file that no one may write is read-only even for root.
    struct stat info;
    if (creating && ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0222) == 0) {
      return Protection::kFile;
    }
    return Denied(name, creating ? W_OK : R_OK) ? Protection::kFile : Protection::kUnknown;
  }
  return creating && Denied(directory, W_OK) ? Protection::kDirectory : Protection::kUnknown;
}

std::string FullFileName(const std::string& name) {
  // The directory as the system finds it: a ".." after a symbolic link
  // goes up from where the link leads, not back over the link's name.
  const std::string::size_type slash = name.find_last_of('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  // A name that ends in a directory's own step is that directory.
  const bool directoryItself = last.empty() || last == "." || last == "..";
  std::string full = ResolvedName(directoryItself ? (name.empty() ? "." : name) : DirectoryOf(name));
  if (full.empty()) return LexicalFullName(name);
  if (directoryItself) return full;
  if (full.back() != '/') full += '/';
  return full + last;
}

PathFault FindPathFault(const std::string& name) {
  // Each directory on the way, as the system takes the steps up to it.
  for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    if (slash == 0 || name[slash - 1] == '/') continue;
    const std::string part = name.substr(0, slash);
    struct stat info;
    if (::stat(part.c_str(), &info) != 0) {
      if (errno == ELOOP) return {PathFault::Kind::kLoop, part};
      if (errno == ENOENT) return {PathFault::Kind::kMissing, part};
      return {};
    }
    if (!S_ISDIR(info.st_mode)) return {PathFault::Kind::kNotDirectory, part};
  }
  struct stat info;
  if (::stat(name.c_str(), &info) != 0 && errno == ELOOP) return {PathFault::Kind::kLoop, name};
  return {};
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.push_back(entryName);
  }
  ::closedir(listing);
  return names;
}

}  // namespace posix
