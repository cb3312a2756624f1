// Runs the real program in a directory of its own, without a terminal, with
// the base name piped to its standard input.
#ifndef QUIRALEN_TESTS_SUPPORT_PIPED_RUN_H_
#define QUIRALEN_TESTS_SUPPORT_PIPED_RUN_H_

#include <string>

/// A fresh temporary directory, removed with everything in it at the end.
class TempDir {
 public:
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

/// What a run left.
struct RunOutcome {
  int exitCode = -1;    // -1: ended by a signal
  std::string stdoutBytes;
  std::string stderrBytes;
};

/// What the run may do.
struct RunLimits {
  bool asUnprivilegedUser = false;  // when run by root: as user "nobody"
  long maxFileSize = -1;            // bytes a file may grow to; -1: no limit
};

/// Runs the program in `directory` in a session of its own (so it has no
/// controlling terminal), standard input fed from `input`.
RunOutcome RunPiped(const std::string& directory, const std::string& input,
                    const RunLimits& limits = {});

/// True when the tests run as root (and can drop privileges).
bool RunningAsRoot();

#endif  // QUIRALEN_TESTS_SUPPORT_PIPED_RUN_H_
