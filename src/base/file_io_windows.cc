// The operating system's files on Windows.
//
// Names arrive in UTF-8 and are opened as UTF-16 (CreateFileW). The error
// numbers are those of the POSIX file system; Windows' own codes for the
// same faults are the same numbers (2 file not found, 3 path not found, 4
// too many open files, 5 access denied). The results file stays open and
// locked (LockFileEx) to the end of the run; a report is never that file,
// however its name leads there (a link, a hard link: the same volume and
// file index), and never a console. A report named as a device (CON, PRN,
// AUX, COM1 to COM9, LPT1 to LPT9, with any extension, in any case) is
// refused as a terminal is, except NUL, which takes the bytes and keeps
// none, as /dev/null does. The order of a report's checks is in
// report_creation.h; this file gives their primitives.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

#include "base/break_wait_windows.h"
#include "base/file_io.h"
#include "base/file_io_system.h"
#include "base/report_creation.h"
#include "base/runtime_error.h"
#include "base/windows_names.h"

namespace {

using namespace file_io_site;

// The runtime error number for a failed read, write or close.
int TransferErrorNumber(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return 101;
    case ERROR_WRITE_PROTECT:
      return 150;
    case ERROR_NOT_READY:
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
      return 152;  // drive not ready, or a pipe that no one reads
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_VIOLATION:
      return 5;
    default:
      return 162;
  }
}

// The runtime error number for a failed open (reading) or create (writing).
int OpenErrorNumber(DWORD error, bool creating) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return creating ? 3 : 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_CANT_RESOLVE_FILENAME:
      return 3;
    case ERROR_TOO_MANY_OPEN_FILES:
      return 4;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return 5;
    default:
      return TransferErrorNumber(error);
  }
}

// The name in UTF-16; false for a name that is no UTF-8 or holds a NUL.
bool WideName(const std::string& name, std::wstring& wide) {
  wide.clear();
  if (name.find('\0') != std::string::npos) return false;
  if (name.empty()) return true;
  int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                     static_cast<int>(name.size()), nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                        static_cast<int>(name.size()), wide.data(), length);
  return true;
}

std::string Utf8Name(const wchar_t* wide, int length) {
  if (length <= 0) return {};
  int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string name(static_cast<std::size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, length, name.data(), size, nullptr, nullptr);
  return name;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The device that the last step of the name is, when it is one: "CON",
// "NUL", "COM1" ... (upper case), with or without an extension and spaces
// before it; "" for any other name.
std::string DeviceName(const std::string& name) {
  std::string::size_type start = name.find_last_of("/\\:");
  std::string last = name.substr(start == std::string::npos ? 0 : start + 1);
  last = last.substr(0, last.find('.'));
  while (!last.empty() && last.back() == ' ') last.pop_back();
  for (char& c : last) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const char* device : {"CON", "NUL", "PRN", "AUX"}) {
    if (last == device) return last;
  }
  if (last.size() == 4 && (last.compare(0, 3, "COM") == 0 || last.compare(0, 3, "LPT") == 0) &&
      last[3] >= '1' && last[3] <= '9') {
    return last;
  }
  return {};
}

// A name that Windows takes as no file's (a device, a forbidden character)
// is refused before anything is opened: a device would be read as the
// results file (and COM1 or AUX keep the read waiting), and the system's
// own answer to a forbidden character names a missing directory.
void RefuseImpossibleName(const std::string& name) {
  switch (FindWindowsNameFault(name).kind) {
    case WindowsNameFault::Kind::kDevice: RaiseRuntimeError(2, kAtDeviceName);
    case WindowsNameFault::Kind::kForbiddenCharacter: RaiseRuntimeError(2, kAtForbiddenCharacter);
    case WindowsNameFault::Kind::kNone: break;
  }
}

// A handle that the file system keeps open for the rest of the run.
class WindowsInputFile : public InputFile {
 public:
  explicit WindowsInputFile(HANDLE handle) : handle_(handle) {}
  std::string ReadAll() override {
    // A file on a disk is read into a buffer of its size and one byte more;
    // anything else grows the buffer as it comes, up to a fixed bound.
    std::size_t room = 65536;
    std::size_t limit = kMaxUnsizedInput;
    bool regular = ::GetFileType(handle_) == FILE_TYPE_DISK;
    LARGE_INTEGER fileSize;
    if (regular && ::GetFileSizeEx(handle_, &fileSize)) {
      room = static_cast<std::size_t>(fileSize.QuadPart) + 1;
      limit += static_cast<std::size_t>(fileSize.QuadPart);
    }
    std::string bytes(room, '\0');
    std::size_t size = 0;
    for (;;) {
      if (size == bytes.size()) {
        if (size > limit) RaiseRuntimeError(203, kAtReadBound);
        std::size_t more = regular ? std::size_t{16} << 20 : std::max<std::size_t>(size, 65536);
        bytes.resize(std::min(size + more, limit + 1));
      }
      DWORD piece = static_cast<DWORD>(std::min(bytes.size() - size, kReadPiece));
      DWORD got = 0;
      // A pipe or a device may keep the read waiting: the break is heard.
      const bool read = regular
                            ? ::ReadFile(handle_, bytes.data() + size, piece, &got, nullptr) != FALSE
                            : ReadHearingBreak(handle_, bytes.data() + size, piece, got);
      if (!read) {
        DWORD error = ::GetLastError();
        // The writer of a pipe has gone: the end of the input.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) got = 0;
        else RaiseRuntimeError(TransferErrorNumber(error), kAtRead);
      }
      if (got == 0) {
        bytes.resize(size);
        return bytes;
      }
      size += got;
      CheckInterrupt();
    }
  }
  void Close() override {}

 private:
  HANDLE handle_;
};

// Blocks are gathered and written some at a time; the file always ends
// with whole blocks: a block that a full disk takes only in part is cut off
// again.
class WindowsOutputFile : public OutputFile {
 public:
  explicit WindowsOutputFile(HANDLE handle) : handle_(handle) { pending_.reserve(kGather); }
  ~WindowsOutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  void Write(const char* bytes, std::size_t count) override {
    pending_.append(bytes, count);
    blockEnds_.push_back(pending_.size());
    if (pending_.size() >= kGather) WritePending();
  }
  void KeepWrittenBlocks() override {
    try {
      WritePending();
    } catch (const RuntimeError&) {
      // The run is ending with another error; the file keeps what fitted.
    }
  }
  void Close() override {
    WritePending();
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) RaiseRuntimeError(TransferErrorNumber(::GetLastError()), kAtCloseOutput);
  }

 private:
  static constexpr std::size_t kGather = 64 * 1024;

  void WritePending() {
    std::size_t done = 0;
    while (done < pending_.size()) {
      DWORD put = 0;
      BOOL written = ::WriteFile(handle_, pending_.data() + done,
                                 static_cast<DWORD>(pending_.size() - done), &put, nullptr);
      if (!written || put == 0) {
        int number = !written ? TransferErrorNumber(::GetLastError()) : 101;
        done += put;
        // Back to the end of the last block that was taken whole.
        std::size_t kept = 0;
        for (std::size_t end : blockEnds_) {
          if (end > done) break;
          kept = end;
        }
        if (kept != done && ::GetFileType(handle_) == FILE_TYPE_DISK) {
          LARGE_INTEGER at;
          at.QuadPart = written_ + static_cast<LONGLONG>(kept);
          if (::SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN)) ::SetEndOfFile(handle_);
        }
        written_ += static_cast<LONGLONG>(kept);
        pending_.clear();
        blockEnds_.clear();
        RaiseRuntimeError(number, kAtWrite);
      }
      done += put;
    }
    written_ += static_cast<LONGLONG>(done);
    pending_.clear();
    blockEnds_.clear();
  }

  HANDLE handle_;
  LONGLONG written_ = 0;
  std::string pending_;
  std::vector<std::size_t> blockEnds_;
};

DWORD Attributes(const std::string& name) {
  std::wstring wide;
  if (!WideName(name, wide) || wide.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(wide.c_str());
}

bool IsDirectoryName(const std::string& name) {
  DWORD attributes = Attributes(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class WindowsFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override {
    std::wstring wide;
    if (!WideName(name, wide)) RaiseRuntimeError(2, kAtOpen);
    RefuseImpossibleName(name);
    LetGoOfResultsFile();
    // Others may read the file and even change it meanwhile, as on any
    // system; the lock below keeps a second run away.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = ::GetLastError();
      if (error == ERROR_FILE_NOT_FOUND && !IsDirectoryName(DirectoryOf(name))) {
        RaiseRuntimeError(3, kAtOpen);
      }
      // A directory cannot be opened as a file.
      if (error == ERROR_ACCESS_DENIED && IsDirectoryName(name)) {
        RaiseRuntimeError(5, kAtOpenDirectory);
      }
      RaiseRuntimeError(OpenErrorNumber(error, false), kAtOpen);
    }
    // One run per base at a time: a file on a disk is locked whole for the
    // run; a device or a pipe is no run's own.
    if (::GetFileType(handle) == FILE_TYPE_DISK) {
      OVERLAPPED whole{};
      if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                        MAXDWORD, MAXDWORD, &whole) &&
          ::GetLastError() == ERROR_LOCK_VIOLATION) {
        ::CloseHandle(handle);
        RaiseRuntimeError(5, kAtLocked);
      }
    }
    results_ = handle;
    resultsName_ = wide;
    return std::make_unique<WindowsInputFile>(handle);
  }

  std::unique_ptr<OutputFile> Create(const std::string& name) override {
    return CreateReport(*this, name);
  }

  // A report opened without emptying it (report_creation.h).
  class OpenedWindowsReport {
   public:
    OpenedWindowsReport(const WindowsFileSystem& system, HANDLE handle)
        : system_(system), handle_(handle), type_(::GetFileType(handle)) {}
    OpenedWindowsReport(const OpenedWindowsReport&) = delete;
    OpenedWindowsReport& operator=(const OpenedWindowsReport&) = delete;
    ~OpenedWindowsReport() {
      if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    bool IsResultsFile() const {
      BY_HANDLE_FILE_INFORMATION info;
      BY_HANDLE_FILE_INFORMATION results;
      return system_.results_ != INVALID_HANDLE_VALUE && type_ == FILE_TYPE_DISK &&
             ::GetFileInformationByHandle(handle_, &info) &&
             ::GetFileInformationByHandle(system_.results_, &results) && SameFile(info, results);
    }
    // A console would show the report's bytes on the screen.
    bool IsTerminal() const {
      DWORD mode;
      return type_ == FILE_TYPE_CHAR && ::GetConsoleMode(handle_, &mode);
    }
    bool IsRegular() const { return type_ == FILE_TYPE_DISK; }
    bool WasEmpty() const {
      LARGE_INTEGER size;
      return ::GetFileSizeEx(handle_, &size) && size.QuadPart == 0;
    }
    // Never asked: this system locks no reports (LocksReports).
    bool Lock() { return true; }
    int Empty() {
      return ::SetEndOfFile(handle_) ? 0 : OpenErrorNumber(::GetLastError(), true);
    }
    std::unique_ptr<OutputFile> ForWriting() {
      HANDLE handle = handle_;
      handle_ = INVALID_HANDLE_VALUE;
      return std::make_unique<WindowsOutputFile>(handle);
    }

   private:
    const WindowsFileSystem& system_;
    HANDLE handle_;
    DWORD type_;
  };

  // The name as the system opens it: a device named NUL, with any
  // extension, in any case, is NUL itself. False when it cannot be one.
  static bool SystemName(const std::string& name, std::wstring& wide) {
    if (!WideName(name, wide)) return false;
    if (DeviceName(name) == "NUL") wide = L"NUL";
    return true;
  }

  // What a report is created from (report_creation.h).
  using Report = OpenedWindowsReport;
  bool TakesName(const std::string& name) {
    std::wstring wide;
    return WideName(name, wide);
  }
  bool ReportsBegun() const { return false; }
  bool NamesDevice(const std::string& name) {
    const std::string device = DeviceName(name);
    return !device.empty() && device != "NUL";
  }
  ReportNameLook LookAt(const std::string& name) {
    // A read-only file, as Windows refuses it.
    ReportNameLook look;
    std::wstring wide;
    SystemName(name, wide);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    look.exists = attributes != INVALID_FILE_ATTRIBUTES;
    look.writeProtected = look.exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                          (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return look;
  }
  ReportOpening<Report> OpenWithoutEmptying(const std::string& name) {
    ReportOpening<Report> opening;
    std::wstring wide;
    SystemName(name, wide);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      opening.errorNumber = OpenErrorNumber(::GetLastError(), true);
      return opening;
    }
    opening.report = std::make_unique<OpenedWindowsReport>(*this, handle);
    return opening;
  }
  // The results file's lock is the whole of it: a report is not locked.
  bool LocksReports() const { return false; }
  void RemoveMadeFile(const std::string& /*name*/) {}

  // The base belongs to the file its name leads to: when an editor has
  // saved the results file anew (a new file moved over the old one), a run
  // on the new text may already have written its reports. A name that
  // leads nowhere now takes no report from anyone.
  bool ResultsFileReplaced() const {
    if (results_ == INVALID_HANDLE_VALUE || ::GetFileType(results_) != FILE_TYPE_DISK) return false;
    HANDLE named = ::CreateFileW(resultsName_.c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION held, now;
    const bool replaced = ::GetFileInformationByHandle(results_, &held) &&
                          ::GetFileInformationByHandle(named, &now) && !SameFile(held, now);
    ::CloseHandle(named);
    return replaced;
  }

  bool ReadsRegularFile() const override {
    return results_ != INVALID_HANDLE_VALUE && ::GetFileType(results_) == FILE_TYPE_DISK;
  }

  bool IsDirectoryName(const std::string& name) override { return ::IsDirectoryName(name); }
  bool NameExists(const std::string& name) override {
    return Attributes(name) != INVALID_FILE_ATTRIBUTES;
  }

  std::string FullFileName(const std::string& name) override {
    std::wstring wide;
    if (!WideName(name, wide) || wide.empty()) return name;
    DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::vector<wchar_t> full(size);
    DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return name;
    return Utf8Name(full.data(), static_cast<int>(length));
  }

  PathFault FindPathFault(const std::string& name) override {
    // Each directory on the way; a drive ("C:") is no step of its own.
    for (std::string::size_type at = 0; at < name.size(); ++at) {
      if (!IsSeparator(name[at]) || at == 0 || IsSeparator(name[at - 1])) continue;
      const std::string part = name.substr(0, at);
      if (part.back() == ':') continue;
      DWORD attributes = Attributes(part);
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
          return {PathFault::Kind::kMissing, part};
        }
        return {};
      }
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return {PathFault::Kind::kNotDirectory, part};
      }
    }
    return {};
  }

  std::vector<std::string> DirectoryEntries(const std::string& directory) override {
    std::vector<std::string> names;
    std::wstring wide;
    if (!WideName(directory, wide)) return names;
    if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/') wide += L'\\';
    wide += L'*';
    WIN32_FIND_DATAW entry;
    HANDLE listing = ::FindFirstFileW(wide.c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string entryName =
          Utf8Name(entry.cFileName, static_cast<int>(std::wcslen(entry.cFileName)));
      if (entryName != "." && entryName != "..") names.push_back(entryName);
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
    return names;
  }

  Protection ProtectionOf(const std::string& name, bool creating) override {
    // What Windows denies by a file's attributes alone: writing a
    // read-only file. Access lists are not looked at.
    DWORD attributes = Attributes(name);
    if (creating && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return Protection::kFile;
    }
    return Protection::kUnknown;
  }

 private:
  void LetGoOfResultsFile() {
    if (results_ != INVALID_HANDLE_VALUE) ::CloseHandle(results_);
    results_ = INVALID_HANDLE_VALUE;
    resultsName_.clear();
  }

  static bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  }

  // The results file, open and locked from its opening to the end of the
  // run; a report must never be that file.
  HANDLE results_ = INVALID_HANDLE_VALUE;
  std::wstring resultsName_;  // the name it was opened by
};

}  // namespace

const char kDirectorySeparators[] = "/\\:";

FileSystem& SystemFileSystem() {
  static WindowsFileSystem windowsFileSystem;
  return windowsFileSystem;
}

void OpenStandardDescriptors() {
  // A closed one of 0, 1, 2 gets NUL (the lowest free descriptor is taken),
  // and all three take their bytes as they are: no CR is put before an LF.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) == -1) {
      int opened = ::_open("NUL", _O_RDWR | _O_BINARY);
      if (opened >= 0 && opened != fd) ::_close(opened);
    }
    ::_setmode(fd, _O_BINARY);
  }
}
