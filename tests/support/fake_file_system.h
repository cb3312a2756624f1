// The in-memory file system of every in-process test, benchmark and fuzz
// run: it records the bytes of every file created, can refuse a create, a
// read or a close, and can stop taking bytes after a limit so that a write
// comes up short (runtime error 101, as on a full disk).
//
//   FakeFileSystem fs;            // puts itself in place, and back at the end
//   fs.FailWritesAfter(256, 101); // each file takes 256 bytes, then 101
//   fs.FailCreate("T.LST", 5);    // creating T.LST raises 5
//   fs.FailRead("T.DAT", 162);    // T.DAT opens, reading it raises 162
//
// The explanations of a failed open look at the files as well: the fake
// answers from the files put or created, the directories put with
// PutDirectory ("." and "/" are there from the start), a working directory
// for full names, and the protections and path faults a test gives.
//   ... run the code ...
//   EXPECT_EQ(expected, fs.Contents("T.PAR"));
#ifndef QUIRALEN_TESTS_SUPPORT_FAKE_FILE_SYSTEM_H_
#define QUIRALEN_TESTS_SUPPORT_FAKE_FILE_SYSTEM_H_

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "base/runtime_error.h"

/// A file system in memory; it puts itself in place while it lives.
class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem() { SetFileSystem(this); }
  ~FakeFileSystem() override { SetFileSystem(nullptr); }
  FakeFileSystem(const FakeFileSystem&) = delete;
  FakeFileSystem& operator=(const FakeFileSystem&) = delete;

  /// Site of every runtime error the fake raises.
  static constexpr Site kAtFake{0xFA4E, 0x0001};

  /// Puts a file with these bytes in place (for reading, or to be replaced).
  void Put(const std::string& name, std::string bytes) {
    files_[name].bytes = std::move(bytes);
  }
  /// The bytes of a file; "" when it does not exist.
  std::string Contents(const std::string& name) const {
    auto found = files_.find(name);
    return found == files_.end() ? std::string() : found->second.bytes;
  }
  /// The size of a file in bytes; 0 when it does not exist.
  std::size_t Size(const std::string& name) const {
    auto found = files_.find(name);
    return found == files_.end() ? 0 : found->second.bytes.size();
  }
  /// True when the file exists (put or created).
  bool Exists(const std::string& name) const { return files_.count(name) != 0; }
  /// True when the file was created and has been closed since.
  bool Closed(const std::string& name) const {
    auto found = files_.find(name);
    return found != files_.end() && found->second.closed;
  }
  /// The names created, in the order of their creation (repeats included).
  const std::vector<std::string>& Created() const { return created_; }

  /// From now on every file takes at most `bytes` bytes in all; a write that
  /// goes beyond stores the bytes up to the limit, as a full disk does, and
  /// raises `errorNumber` (101 for a full disk).
  void FailWritesAfter(std::size_t bytes, int errorNumber = 101) {
    writeLimit_ = bytes;
    writeError_ = errorNumber;
  }
  /// Creating the named file raises `number` (3, 4, 5, ...) and leaves any
  /// file of that name as it was.
  void FailCreate(const std::string& name, int number) {
    createErrors_[name] = number;
  }
  /// Closing the named file raises `number`.
  void FailClose(const std::string& name, int number) {
    closeErrors_[name] = number;
  }
  /// The named file opens (it need not exist), and reading it raises
  /// `number`.
  void FailRead(const std::string& name, int number) {
    readErrors_[name] = number;
  }

  /// Puts a directory in place: it exists, and names in it are listed.
  void PutDirectory(const std::string& name) { directories_.insert(name); }
  /// The directory that full names start from ("/" unless set); "." is
  /// that directory itself.
  void SetWorkingDirectory(std::string directory) { workingDirectory_ = std::move(directory); }
  /// What the permissions deny for the name, reading or creating.
  void Protect(const std::string& name, Protection protection) {
    protections_[name] = protection;
  }
  /// What keeps the system from the name (none unless set).
  void SetPathFault(const std::string& name, PathFault fault) {
    pathFaults_[name] = std::move(fault);
  }

  bool IsDirectoryName(const std::string& name) override {
    return directories_.count(name) != 0;
  }
  bool NameExists(const std::string& name) override {
    return Exists(name) || IsDirectoryName(name);
  }
  std::string FullFileName(const std::string& name) override {
    if (!name.empty() && name.front() == '/') return name;
    if (name == ".") return workingDirectory_;
    const bool slash = !workingDirectory_.empty() && workingDirectory_.back() == '/';
    return workingDirectory_ + (slash ? "" : "/") + name;
  }
  PathFault FindPathFault(const std::string& name) override {
    auto found = pathFaults_.find(name);
    return found == pathFaults_.end() ? PathFault{} : found->second;
  }
  /// The files and directories whose DirectoryOf is the directory, by the
  /// last step of their names, in the order of the names.
  std::vector<std::string> DirectoryEntries(const std::string& directory) override {
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
      if (name == directory || DirectoryOf(name) != directory) return;
      const std::string::size_type slash = name.find_last_of('/');
      names.push_back(slash == std::string::npos ? name : name.substr(slash + 1));
    };
    for (const auto& [name, file] : files_) add(name);
    for (const std::string& name : directories_) {
      if (name != "." && name != "/") add(name);
    }
    return names;
  }
  Protection ProtectionOf(const std::string& name, bool) override {
    auto found = protections_.find(name);
    return found == protections_.end() ? Protection::kUnknown : found->second;
  }

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    auto failing = readErrors_.find(name);
    if (failing != readErrors_.end()) {
      return std::make_unique<UnreadableFile>(failing->second);
    }
    auto found = files_.find(name);
    if (found == files_.end()) RaiseRuntimeError(2, kAtFake);
    return std::make_unique<FakeInputFile>(found->second.bytes);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    auto failing = createErrors_.find(name);
    if (failing != createErrors_.end()) RaiseRuntimeError(failing->second, kAtFake);
    created_.push_back(name);
    File& file = files_[name];
    file.bytes.clear();
    file.closed = false;
    return std::make_unique<FakeOutputFile>(this, name, &file);
  }

 private:
  struct File {
    std::string bytes;
    bool closed = false;
  };

  class FakeInputFile : public InputFile {
   public:
    explicit FakeInputFile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string ReadAll() override { return std::exchange(bytes_, std::string()); }
    void Close() override {}

   private:
    std::string bytes_;
  };

  class UnreadableFile : public InputFile {
   public:
    explicit UnreadableFile(int number) : number_(number) {}
    std::string ReadAll() override { RaiseRuntimeError(number_, kAtFake); }
    void Close() override {}

   private:
    int number_;
  };

  class FakeOutputFile : public OutputFile {
   public:
    // A map's entries stay where they are, so the file is found once.
    FakeOutputFile(FakeFileSystem* fs, std::string name, File* file)
        : fs_(fs), name_(std::move(name)), file_(file) {}
    void Write(const char* bytes, std::size_t count) override {
      std::string& stored = file_->bytes;
      std::size_t room =
          stored.size() < fs_->writeLimit_ ? fs_->writeLimit_ - stored.size() : 0;
      if (count > room) {
        stored.append(bytes, room);
        RaiseRuntimeError(fs_->writeError_, kAtFake);
      }
      stored.append(bytes, count);
    }
    void Close() override {
      auto failing = fs_->closeErrors_.find(name_);
      if (failing != fs_->closeErrors_.end()) {
        RaiseRuntimeError(failing->second, kAtFake);
      }
      file_->closed = true;
    }

   private:
    FakeFileSystem* fs_;
    std::string name_;
    File* file_;
  };

  std::map<std::string, File> files_;
  std::vector<std::string> created_;
  std::map<std::string, int> createErrors_;
  std::map<std::string, int> closeErrors_;
  std::map<std::string, int> readErrors_;
  std::set<std::string> directories_{".", "/"};
  std::string workingDirectory_ = "/";
  std::map<std::string, Protection> protections_;
  std::map<std::string, PathFault> pathFaults_;
  std::size_t writeLimit_ = std::numeric_limits<std::size_t>::max();
  int writeError_ = 101;
};

#endif  // QUIRALEN_TESTS_SUPPORT_FAKE_FILE_SYSTEM_H_
