// The Windows file system, under wine: device names, the results file
// behind another name, names beyond ASCII, and the error numbers.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "base/file_io.h"
#include "support/runtime_error_of.h"

namespace {

// A fresh working directory for each test, removed at its end.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    directory_ = std::filesystem::temp_directory_path() /
                 ("quiralen-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(directory_);
    // Kept so that TearDown can leave the directory again: the tests use relative names, which
    // resolve against the current one.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    // Leaving comes first, because Windows does not delete a directory that is a process's current
    // one.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::unique_ptr<OutputFile> file = TheFileSystem().Create(name);
    file->Write(bytes.data(), bytes.size());
    file->Close();
  }
  // Reads through the standard library instead of TheFileSystem, so that what Write did is checked
  // independently. The path parameter also accepts a wide name without a detour through a code
  // page.
  static std::string Read(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

TEST_F(WindowsFiles, AReportNamedAsADeviceIsRefusedExceptNul) {
  // Neither letter case, an extension or two, a leading folder nor a space before the dot turns a
  // device name into a file name.
  for (const char* name : {"CON", "con.PAR", "Aux.htm", "PRN.x.LST", "COM1.PAR", "lpt9.lst",
                           "sub/CON.PAR", "CON .PAR"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(5, RuntimeErrorOf([&] { TheFileSystem().Create(name); }));
  }
  for (const char* name : {"NUL", "nul.PAR", "Nul.htm"}) {
    SCOPED_TRACE(name);
    Write(name, "verloren\r\n");
  }
  // Checks both loops at once: the refused names left no file behind, and what was written to NUL
  // went nowhere.
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
  // Names that only begin like a device are files.
  for (const char* name : {"CONSOLE.PAR", "COM0.PAR", "NULL.PAR", "LPT10.PAR", "AUXI"}) {
    SCOPED_TRACE(name);
    Write(name, "Bericht\r\n");
    EXPECT_EQ("Bericht\r\n", Read(name));
  }
}

TEST_F(WindowsFiles, AReportThatIsTheResultsFileUnderAnotherNameIsRefused) {
  std::ofstream("T.DAT", std::ios::binary) << "Ergebnisse\r\n";
  // A hard link gives one file two unrelated names, so comparing names alone could not detect the
  // clash.
  ASSERT_TRUE(::CreateHardLinkW(L"T.PAR", L"T.DAT", nullptr));
  // Stays open during both Create calls, which are refused while the results are being read.
  std::unique_ptr<InputFile> results = TheFileSystem().OpenForReading("T.DAT");
  EXPECT_EQ(5, RuntimeErrorOf([] { TheFileSystem().Create("T.PAR"); }));
  EXPECT_EQ(5, RuntimeErrorOf([] { TheFileSystem().Create("./t.dat"); }));
  // The refusal has to come before the file is emptied; the bytes are intact both by name and
  // through the open handle.
  EXPECT_EQ("Ergebnisse\r\n", Read("T.DAT"));
  EXPECT_EQ("Ergebnisse\r\n", results->ReadAll());
  // Another file is written and emptied as on any system.
  Write("T.LST", "lang und alt\r\n");
  // Shorter than the first text, 5 bytes after 14, so a file that was not emptied would show a
  // leftover tail.
  Write("T.LST", "neu\r\n");
  EXPECT_EQ("neu\r\n", Read("T.LST"));
}

TEST_F(WindowsFiles, NamesBeyondAsciiArriveInUtf8) {
  const std::string name = "Spielst\xC3\xA4nde \xE2\x80\x93 W\xC3\xBCrfel.DAT";
  Write(name, "Partie\r\n");
  // The same name in UTF-16: the bytes C3 A4 are U+00E4 and E2 80 93 are U+2013. A name taken in
  // the code page would create a different file, and this read would come back empty.
  EXPECT_EQ("Partie\r\n", Read(std::filesystem::path(L"Spielst\u00E4nde \u2013 W\u00FCrfel.DAT")));
  EXPECT_EQ("Partie\r\n", TheFileSystem().OpenForReading(name)->ReadAll());
  EXPECT_TRUE(TheFileSystem().NameExists(name));
}

TEST_F(WindowsFiles, TheErrorNumbersAreThoseOfThePosixFileSystem) {
  std::filesystem::create_directory("Ordner");
  std::ofstream("schreibgeschuetzt.PAR") << "alt";
  ::SetFileAttributesW(L"schreibgeschuetzt.PAR", FILE_ATTRIBUTE_READONLY);
  // 2 is a missing file, 3 a missing folder on the way to it, and 5 a name that exists but may not
  // be opened so.
  EXPECT_EQ(2, RuntimeErrorOf([] { TheFileSystem().OpenForReading("fehlt.DAT"); }));
  EXPECT_EQ(3, RuntimeErrorOf([] { TheFileSystem().OpenForReading("fehlt/T.DAT"); }));
  EXPECT_EQ(5, RuntimeErrorOf([] { TheFileSystem().OpenForReading("Ordner"); }));
  EXPECT_EQ(3, RuntimeErrorOf([] { TheFileSystem().Create("fehlt\\T.PAR"); }));
  EXPECT_EQ(5, RuntimeErrorOf([] { TheFileSystem().Create("Ordner"); }));
  EXPECT_EQ(5, RuntimeErrorOf([] { TheFileSystem().Create("schreibgeschuetzt.PAR"); }));
  EXPECT_EQ("alt", Read("schreibgeschuetzt.PAR"));
  // Asked while the read-only attribute is still set; it is cleared next because Windows' plain
  // delete refuses such a file.
  EXPECT_EQ(Protection::kFile, TheFileSystem().ProtectionOf("schreibgeschuetzt.PAR", true));
  ::SetFileAttributesW(L"schreibgeschuetzt.PAR", FILE_ATTRIBUTE_NORMAL);
  const PathFault fault = TheFileSystem().FindPathFault("fehlt/T.DAT");
  EXPECT_EQ(PathFault::Kind::kMissing, fault.kind);
  EXPECT_EQ("fehlt", fault.part);
  // Without a backslash the name is relative to the current directory of drive C, so the result is
  // "C:" and not the root "C:\".
  EXPECT_EQ("C:", DirectoryOf("C:T.DAT"));
  EXPECT_EQ("C:\\Daten", DirectoryOf("C:\\Daten\\T.DAT"));
}

}  // namespace
