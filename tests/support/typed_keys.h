// A terminal that types a fixed text and then ends its input; it shows
// nothing, or takes the picture's bytes and only counts them. The keys can
// come as from a pipe, taken as they stand.
#ifndef QUIRALEN_TESTS_SUPPORT_TYPED_KEYS_H_
#define QUIRALEN_TESTS_SUPPORT_TYPED_KEYS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "console/terminal.h"

class TypedKeys : public Terminal {
 public:
  explicit TypedKeys(std::string keys, bool display = false, bool fromScript = false)
      : keys_(std::move(keys)), display_(display), fromScript_(fromScript) {}

  bool HasDisplay() const override { return display_; }
  void Send(std::string_view bytes) override { sent_ += bytes.size(); }
  void SetLineInput(bool) override {}
  int ReadByte(int) override {
    if (next_ >= keys_.size()) return kEndOfInput;
    return static_cast<unsigned char>(keys_[next_++]);
  }
  bool BreakPending() override { return false; }
  void DiscardKeys() override {}
  bool KeysFromScript() const override { return fromScript_; }

  /// The bytes sent to the display so far.
  std::size_t sent() const { return sent_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  bool display_;
  bool fromScript_;
  std::size_t sent_ = 0;
};

#endif  // QUIRALEN_TESTS_SUPPORT_TYPED_KEYS_H_
