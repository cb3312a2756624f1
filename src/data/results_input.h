// The results file as a stream of bytes, read forward by the primitives
// that its format is defined in. The whole file is held in memory, but every
// byte is still judged one at a time, front to back.
#ifndef QUIRALEN_DATA_RESULTS_INPUT_H_
#define QUIRALEN_DATA_RESULTS_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Byte 26 (Ctrl-Z): the end of the data wherever the reading rules meet it.
constexpr char kEndOfData = 26;

/// The open results file: its bytes and the current position.
class ResultsInput {
 public:
  /// Takes the file's bytes and starts at the first; a Ctrl-Z as the very
  /// last byte is dropped.
  void Start(std::string bytes);
  /// Forgets the bytes (no file open).
  void Clear();

  /// The byte at the position, moving past it; byte 26 without moving at
  /// the physical end.
  char ReadChar();
  /// The bytes up to the next CR or byte 26 or the end, at most `limit`; the
  /// byte that stops it stays. The view lives until Start or Clear.
  std::string_view ReadText(std::size_t limit);
  /// Skips bytes of value 32 or less except 26, then reads a token of at most
  /// 32 bytes above 32: 0 when it is empty, else its value; 106 when it is no
  /// valid decimal or "$" hexadecimal 32-bit integer.
  int32_t ReadNumber();
  /// Moves past the next CR and an LF right after it; stops before byte 26
  /// or at the end.
  void SkipLine();
  /// True at the physical end or before byte 26; consumes nothing.
  bool AtEnd() const {
    return position_ >= bytes_.size() || bytes_[position_] == kEndOfData;
  }

  /// The bytes not yet read.
  std::string_view Rest() const {
    return std::string_view(bytes_).substr(position_);
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

#endif  // QUIRALEN_DATA_RESULTS_INPUT_H_
