#include "base/text_file.h"

#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/field_format.h"
#include "base/file_io.h"
#include "base/runtime_error.h"
#include "support/fake_file_system.h"
#include "support/piped_run.h"
#include "support/runtime_error_of.h"

namespace {

// n bytes that show where each one stands.
std::string Bytes(std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>('A' + i % 26);
  return bytes;
}

TEST(TextFile, HeldTextIsWrittenAsItIs) {
  // Code page bytes, and a UTF-8 file's text in NFC: never converted.
  struct Case {
    TextEncoding held;
    std::string text;
  };
  const Case kCases[] = {
      {TextEncoding::kAsRead, " M\x81ller \xff\x80"},
      {TextEncoding::kUtf8, " M\xc3\xbcller \xc5\x81ukasz \xf0\x9f\x8e\xb2 \xe7\x8e\x8b"},
  };
  for (const Case& c : kCases) {
    FakeFileSystem fs;
    TextFile file;
    file.Create("T.LST");
    file.Write("\x81");
    file.WriteHeld(c.text, c.held);
    file.WriteHeld(std::string(300, c.text[3]), c.held);  // across blocks
    file.Close();
    EXPECT_EQ("\x81" + c.text + std::string(300, c.text[3]), fs.Contents("T.LST"));
  }
}

// Characters and columns of a held text: a code page byte is one of each;
// in UTF-8 a character is one to four bytes, and its columns are those a
// terminal gives it.
TEST(HeldTextOfAnEncoding, CharactersCutsAndColumns) {
  struct Case {
    const char* what;
    TextEncoding held;
    std::string text;
    std::size_t characters;
    std::size_t width;
    std::size_t prefixOf3;  // bytes of the first three characters
  };
  const Case kCases[] = {
      {"code page bytes", TextEncoding::kAsRead, "\xc5\x81\xe7\x8e\x8b", 5, 5, 3},
      {"ASCII in UTF-8", TextEncoding::kUtf8, "Anna", 4, 4, 3},
      {"Polish", TextEncoding::kUtf8, "\xc5\x81\xc3\xb3" "d\xc5\xba", 4, 4, 5},
      {"Chinese: two columns each", TextEncoding::kUtf8, "\xe7\x8e\x8b\xe5\xb0\x8f\xe6\x98\x8e", 3, 6, 9},
      {"an emoji", TextEncoding::kUtf8, "A\xf0\x9f\x8e\xb2" "B", 3, 4, 6},
      {"a combining mark takes no column", TextEncoding::kUtf8, "e\xcc\x81x", 3, 2, 4},
      {"a zero-width space", TextEncoding::kUtf8, "a\xe2\x80\x8b" "b", 3, 2, 5},
      {"C1 controls count one, as bytes do", TextEncoding::kUtf8, "\xc2\x80\xc2\x9f\x01", 3, 3, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // All of the text lies in its characters, and the last of them counts.
    EXPECT_EQ(c.text.size(), HeldPrefixLength(c.text, c.characters, c.held));
    EXPECT_LT(HeldPrefixLength(c.text, c.characters - 1, c.held), c.text.size());
    EXPECT_EQ(c.width, HeldWidth(c.text, c.held));
    EXPECT_EQ(c.prefixOf3, HeldPrefixLength(c.text, 3, c.held));
    EXPECT_EQ(c.text, HeldPrefix(c.text, 50, c.held));
    EXPECT_EQ("", HeldPrefix(c.text, 0, c.held));
  }
}

TEST(TextFile, KeepsTheNameOfTheFileLastCreated) {
  FakeFileSystem fs;
  TextFile file;
  EXPECT_EQ("", file.Name());
  file.Create("T.PAR");
  file.Close();
  EXPECT_EQ("T.PAR", file.Name());
  file.Abandon();
  EXPECT_EQ("", file.Name());
}

TEST(TextFile, WritesWholeBlocksAndTheRestOnClose) {
  FakeFileSystem fs;
  TextFile file;
  file.Create("T.PAR");
  EXPECT_TRUE(file.IsOpen());
  const std::string text = Bytes(300);
  file.Write(text.substr(0, 125));
  file.WriteLineEnd();
  EXPECT_EQ("", fs.Contents("T.PAR")) << "a line end does not write the buffer out";
  file.WriteRepeated('=', 1);
  EXPECT_EQ(text.substr(0, 125) + "\r\n=", fs.Contents("T.PAR"));
  file.WriteRepeated(' ', 200);  // crosses one block boundary
  EXPECT_EQ(256u, fs.Contents("T.PAR").size());
  file.Write(text);  // one write that fills two blocks
  EXPECT_EQ(512u, fs.Contents("T.PAR").size());
  EXPECT_FALSE(fs.Closed("T.PAR"));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(fs.Closed("T.PAR"));
  EXPECT_EQ(text.substr(0, 125) + "\r\n=" + std::string(200, ' ') + text, fs.Contents("T.PAR"));
}

TEST(TextFile, AFullDiskKeepsOnlyTheBlocksWrittenBefore) {
  const std::string text = Bytes(400);
  {
    SCOPED_TRACE("a block in the middle");
    FakeFileSystem fs;
    fs.FailWritesAfter(256, 101);
    TextFile file;
    file.Create("T.LST");
    EXPECT_EQ(101, RuntimeErrorOf([&] { file.Write(text); }));
    EXPECT_EQ(text.substr(0, 256), fs.Contents("T.LST"));
    file.Abandon();
  }
  {
    SCOPED_TRACE("the rest on close");
    FakeFileSystem fs;
    fs.FailWritesAfter(128, 101);
    TextFile file;
    file.Create("T.LST");
    file.Write(text.substr(0, 200));
    EXPECT_EQ(101, RuntimeErrorOf([&] { file.Close(); }));
    EXPECT_EQ(text.substr(0, 128), fs.Contents("T.LST"));
    file.Abandon();
  }
  {
    SCOPED_TRACE("bytes still buffered are lost");
    FakeFileSystem fs;
    TextFile file;
    file.Create("T.LST");
    file.Write(text.substr(0, 200));
    file.Abandon();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(text.substr(0, 128), fs.Contents("T.LST"));
  }
}

// Fields built in the buffer's room join the buffered bytes as if written
// as text: at every offset before a block's end, wide ones too, and the
// long ones that are built apart.
TEST(TextFile, FieldsBuiltInTheBufferAreWrittenLikeTheirText) {
  struct Field {
    bool real;
    Real value;
    int16_t width, decimals;
  };
  const Field kFields[] = {
      {true, 87.35L, 8, 1},   {true, -0.00004L, 13, 8}, {true, 1e36L, 64, 2},
      {true, 1e36L, 65, 2},   {true, 2.5L, 64, 3},      {true, 2.5L, 100, 3},
      {true, 1e30L, 10, 16},  {true, 1e30L, 10, 17},    {false, -2147483647 - 1, 0, 0},
      {false, 42, 64, 0},     {false, 42, 65, 0},       {false, 7, 3, 0},
  };
  for (const Field& field : kFields) {
    const std::string text = field.real ? FormatReal(field.value, field.width, field.decimals)
                                        : FormatInteger(static_cast<int32_t>(field.value), field.width);
    for (std::size_t offset = 0; offset < TextFile::kBufferSize; ++offset) {
      SCOPED_TRACE(text + " after " + std::to_string(offset));
      FakeFileSystem fs;
      TextFile file;
      file.Create("T.PAR");
      const std::string before = Bytes(offset);
      file.Write(before);
      if (field.real) {
        file.WriteReal(field.value, field.width, field.decimals);
      } else {
        file.WriteInteger(static_cast<int32_t>(field.value), field.width);
      }
      file.Write("|");
      const std::size_t written = (offset + text.size() + 1) / TextFile::kBufferSize * TextFile::kBufferSize;
      ASSERT_EQ((before + text + "|").substr(0, written), fs.Contents("T.PAR"));
      file.Close();
      ASSERT_EQ(before + text + "|", fs.Contents("T.PAR"));
    }
  }
}

// A block that a field fills and that the file refuses: the block is lost
// with the part of the field behind it, the blocks before it stay.
TEST(TextFile, AFieldThatFillsARefusedBlockIsLostWithIt) {
  FakeFileSystem fs;
  fs.FailWritesAfter(128, 101);
  TextFile file;
  file.Create("T.PAR");
  file.Write(Bytes(250));
  EXPECT_EQ(101, RuntimeErrorOf([&] { file.WriteReal(12.5L, 12, 5); }));
  EXPECT_EQ(Bytes(128), fs.Contents("T.PAR"));
  file.Abandon();
}

TEST(TextFile, CreateClosesTheOpenFileAndEmptiesAnExistingOne) {
  FakeFileSystem fs;
  fs.Put("T.LST", Bytes(1000));
  TextFile file;
  file.Create("T.PAR");
  file.Write("Bewertete Partien");
  file.Create("T.LST");
  EXPECT_TRUE(fs.Closed("T.PAR"));
  EXPECT_EQ("Bewertete Partien", fs.Contents("T.PAR"));
  EXPECT_EQ("", fs.Contents("T.LST"));
  file.Write("x");
  file.Close();
  EXPECT_EQ("x", fs.Contents("T.LST"));
}

TEST(TextFile, AFailedCreateLeavesTheFileClosed) {
  FakeFileSystem fs;
  fs.FailCreate("T.HTM", 4);
  TextFile file;
  file.Create("T.LST");
  file.Write("Rangliste");
  EXPECT_EQ(4, RuntimeErrorOf([&] { file.Create("T.HTM"); }));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ("Rangliste", fs.Contents("T.LST"));
  EXPECT_TRUE(fs.Closed("T.LST"));
}

TEST(TextFileOnDisk, ReplacesAnExistingFileAndEndsWithTheLastLineEnd) {
  TempDir dir;
  dir.WriteFile("T.LST", std::string(5000, 'x'));
  TextFile file;
  file.Create(dir.File("T.LST"));
  std::string expected;
  for (int line = 0; line < 3; ++line) {
    file.Write(Bytes(48));
    file.WriteLineEnd();
    expected += Bytes(48) + "\r\n";
  }
  file.Close();
  EXPECT_EQ(expected, dir.ReadFile("T.LST"));  // 150 bytes, not a multiple of 128
}

TEST(TextFileOnDisk, CreateFailsWithTheSystemsNumber) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("D.PAR"));
  dir.WriteFile("PLAIN", "x");
  struct Case {
    const char* what;
    std::string name;
    int number;
  };
  const Case kCases[] = {
      {"a directory of that name", dir.File("D.PAR"), 5},
      {"a missing directory", dir.File("nowhere/T.PAR"), 3},
      {"a file where a directory should be", dir.File("PLAIN/T.PAR"), 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TextFile file;
    EXPECT_EQ(c.number, RuntimeErrorOf([&] { file.Create(c.name); }));
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(TextFileOnDisk, TooManyOpenFiles) {
  TempDir dir;
  // The system's file system is made while descriptors are free: the
  // sanitizer's first check of its type opens a pipe.
  TheFileSystem();
  // Lower the limit so that the next descriptor is one too many.
  int next = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(next, 0);
  ::close(next);
  rlimit saved;
  ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &saved));
  rlimit lowered = saved;
  lowered.rlim_cur = static_cast<rlim_t>(next);
  ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &lowered));
  TextFile file;
  int number = RuntimeErrorOf([&] { file.Create(dir.File("T.PAR")); });
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(4, number);
  EXPECT_FALSE(file.IsOpen());
}

TEST(TextFileOnDisk, AFullDeviceIsADiskWriteError) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/full", dir.File("T.PAR"));
  TextFile file;
  file.Create(dir.File("T.PAR"));
  file.Write(Bytes(200));
  // Blocks reach the disk some at a time; at the latest when the file is
  // closed.
  EXPECT_EQ(101, RuntimeErrorOf([&] { file.Close(); }));
  file.Abandon();
}

TEST(TextFileOnDisk, ARunEndingWithTheFileOpenKeepsItsWholeBlocks) {
  TempDir dir;
  TextFile file;
  file.Create(dir.File("T.PAR"));
  file.Write(Bytes(2 * 128 + 44));
  file.KeepWrittenBlocks();
  EXPECT_EQ(Bytes(2 * 128), dir.ReadFile("T.PAR"));
  file.Abandon();
  EXPECT_EQ(Bytes(2 * 128), dir.ReadFile("T.PAR"));
}

TEST(TextFileOnDisk, ALongBaseNameKeepsItsExtension) {
  TempDir dir;
  const std::string base(76, 'N');
  TextFile file;
  file.Create(dir.File(JoinFileName(base, ".PAR")));
  file.Close();
  EXPECT_TRUE(dir.Exists(base + ".PAR"));
}

TEST(JoinFileName, KeepsTheWholeExtensionOrRaisesNoSuchFile) {
  struct Case {
    std::size_t baseLength;
    const char* extension;
    int number;  // 0: joined whole
  };
  const Case kCases[] = {
      {0, ".DAT", 0},
      {1, ".PAR", 0},
      {76, ".LST", 0},  // 80 characters: the extension stays whole
      {79, ".HTM", 0},
      {251, ".PAR", 0},  // 255 characters, the longest name
      {252, ".DAT", 2},  // one character of the extension would be lost
      {253, ".PAR", 2},
      {255, ".LST", 2},  // all four names would be the base name alone
      {300, ".HTM", 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.baseLength);
    const std::string base(c.baseLength, 'b');
    if (c.number == 0) {
      EXPECT_EQ(base + c.extension, JoinFileName(base, c.extension));
    } else {
      EXPECT_EQ(c.number, RuntimeErrorOf([&] { JoinFileName(base, c.extension); }));
    }
  }
}

}  // namespace
