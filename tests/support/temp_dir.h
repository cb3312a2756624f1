// A directory of its own for a test, a benchmark or a run of the program:
// made fresh under the system's temporary directory, removed with all it
// holds at the end.
#ifndef QUIRALEN_TESTS_SUPPORT_TEMP_DIR_H_
#define QUIRALEN_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>

/// A fresh temporary directory, removed with everything in it at the end.
class TempDir {
 public:
  /// Throws std::runtime_error when no directory can be made.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// path() + "/" + name.
  std::string File(const std::string& name) const;
  /// Writes bytes to a file in the directory.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  /// The bytes of a file in the directory; "" when it does not exist.
  std::string ReadFile(const std::string& name) const;
  /// True when the file exists.
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

#endif  // QUIRALEN_TESTS_SUPPORT_TEMP_DIR_H_
