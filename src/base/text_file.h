// Text output files: created by name, written through a 128-byte buffer a
// block at a time, closed.
#ifndef QUIRALEN_BASE_TEXT_FILE_H_
#define QUIRALEN_BASE_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/field_format.h"
#include "base/file_io.h"
#include "base/real.h"
#include "base/held_text.h"
#include "base/runtime_error.h"

/// A text output file with its 128-byte buffer.
class TextFile {
 public:
  static constexpr std::size_t kBufferSize = 128;

  /// Creates or empties the named file (closing this one first if open);
  /// raises 3, 4 or 5.
  void Create(const std::string& name);
  /// The name of the file last created (kept after Close), for messages.
  const std::string& Name() const { return name_; }
  /// Appends bytes; every full buffer is written out as one block (101 when
  /// the file takes fewer bytes, 150 and up for a device fault).
  void Write(std::string_view bytes) {
    // Most fields fit in the room that is left without filling the buffer.
    if (bytes.size() < kBufferSize - count_) {
      // An empty view may point nowhere (its data() null), and memcpy
      // must never be given a null pointer.
      if (!bytes.empty()) std::memcpy(buffer_ + count_, bytes.data(), bytes.size());
      count_ += bytes.size();
      return;
    }
    WriteFillingBlocks(bytes);
  }
  /// Appends a real field (FormatReal), built straight into the buffer.
  void WriteReal(const Real& value, int16_t width, int16_t decimals) {
    const std::size_t length = PutRealField(buffer_ + count_, value, width, decimals);
    if (length == 0) [[unlikely]] {
      Write(RealField(value, width, decimals));
      return;
    }
    TakeField(length);
  }
  /// Appends an integer field (FormatInteger), built straight into the
  /// buffer.
  void WriteInteger(int32_t value, int16_t width) {
    const std::size_t length = PutIntegerField(buffer_ + count_, value, width);
    if (length == 0) [[unlikely]] {
      Write(IntegerField(value, width));
      return;
    }
    TakeField(length);
  }
  /// Appends a name or title from the results file as it is held: the
  /// file's own bytes, or a UTF-8 file's text in NFC, followed by what
  /// closes the embeddings, overrides and isolates it leaves open
  /// (BidiClosing), which take no column.
  void WriteHeld(std::string_view text, TextEncoding encoding);
  /// Appends `count` copies of one byte.
  void WriteRepeated(char byte, std::size_t count);
  /// Appends CR LF.
  void WriteLineEnd() { Write("\r\n"); }
  /// Writes what is left in the buffer and closes the file (101, 150 and up).
  void Close();
  /// True between Create and Close.
  bool IsOpen() const { return file_ != nullptr; }
  /// When a run ends with the file open: the whole blocks written so far
  /// stay in the file, the bytes still in the buffer are lost.
  void KeepWrittenBlocks();
  /// Drops the file and the bytes still buffered, as a failed run leaves
  /// them.
  void Abandon();

 private:
  // A field built behind the buffered bytes joins them; a full block goes
  // out at once.
  void TakeField(std::size_t length) {
    count_ += length;
    if (count_ >= kBufferSize) WriteFullBlock();
  }
  void WriteFillingBlocks(std::string_view bytes);
  void WriteFullBlock();
  void WriteBlock();

  std::unique_ptr<OutputFile> file_;
  std::string name_;
  // Behind the block, room for a field built in place; what runs past the
  // block's end moves to the front once the block is written.
  char buffer_[kBufferSize + FieldText::kInPlace];
  std::size_t count_ = 0;
};

/// The most characters of a file's name: the base name and the extension.
constexpr std::size_t kMaxFileName = 255;

/// The name of a report or results file: the base name and the whole
/// extension; raises 2 (no such file) when they do not fit in kMaxFileName.
std::string JoinFileName(std::string_view baseName, std::string_view extension);

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace text_file_site {
inline constexpr Site kAtLongName{unit::kTextFile, 0x0001};
}  // namespace text_file_site

#endif  // QUIRALEN_BASE_TEXT_FILE_H_
