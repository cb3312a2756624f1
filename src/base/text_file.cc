#include "base/text_file.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/runtime_error.h"
#include "base/unicode.h"
#include "base/utf8.h"

void TextFile::Create(const std::string& name) {
  if (IsOpen()) Close();
  count_ = 0;
  name_ = name;
  file_ = TheFileSystem().Create(name);
}

// A name left open to the right-to-left override would turn the numbers
// after it around in a viewer that follows the bidirectional algorithm.
void TextFile::WriteHeld(std::string_view text, TextEncoding encoding) {
  Write(text);
  if (encoding != TextEncoding::kUtf8) return;
  const std::string closing = BidiClosing(text);
  if (!closing.empty()) Write(closing);
}

void TextFile::WriteFillingBlocks(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t room = kBufferSize - count_;
    std::size_t take = std::min(room, bytes.size());
    std::memcpy(buffer_ + count_, bytes.data(), take);
    count_ += take;
    bytes.remove_prefix(take);
    if (count_ == kBufferSize) WriteBlock();
  }
}

void TextFile::WriteRepeated(char byte, std::size_t count) {
  while (count > 0) {
    std::size_t take = std::min(kBufferSize - count_, count);
    std::memset(buffer_ + count_, byte, take);
    count_ += take;
    count -= take;
    if (count_ == kBufferSize) WriteBlock();
  }
}

void TextFile::Close() {
  assert(IsOpen());
  if (count_ > 0) WriteBlock();
  std::unique_ptr<OutputFile> file = std::move(file_);
  file->Close();
}

void TextFile::KeepWrittenBlocks() {
  if (IsOpen()) file_->KeepWrittenBlocks();
}

void TextFile::Abandon() {
  file_.reset();
  name_.clear();
  count_ = 0;
}

// The first block goes out and the bytes behind it (a part of a field)
// move to the front. As in WriteBlock the buffer is emptied before the
// write: when it fails, the bytes behind the block are lost with it.
void TextFile::WriteFullBlock() {
  assert(IsOpen() && count_ >= kBufferSize && count_ - kBufferSize <= FieldText::kInPlace);
  const std::size_t rest = count_ - kBufferSize;
  count_ = 0;
  file_->Write(buffer_, kBufferSize);
  std::memcpy(buffer_, buffer_ + kBufferSize, rest);
  count_ = rest;
}

// The buffer is emptied before the write, so that a failed block is lost as
// a whole and never written twice.
void TextFile::WriteBlock() {
  assert(IsOpen());
  std::size_t count = count_;
  count_ = 0;
  file_->Write(buffer_, count);
}

// A name that cannot hold the whole extension is never cut: cut, it could
// name another of the four files (all four alike at 255 bytes), and the
// reports would overwrite the results file.
std::string JoinFileName(std::string_view baseName, std::string_view extension) {
  using text_file_site::kAtLongName;
  if (baseName.size() > kMaxFileName || extension.size() > kMaxFileName - baseName.size()) {
    RaiseRuntimeError(2, kAtLongName);
  }
  std::string name(baseName);
  name.append(extension);
  return name;
}
