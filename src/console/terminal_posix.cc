#include "console/terminal_posix.h"

#include <unistd.h>

namespace {

// Placeholder until the real driver lands: reads standard input, draws
// nothing.
struct PlainInput : Terminal {
  bool HasDisplay() const override { return false; }
  void Send(std::string_view) override {}
  void SetLineInput(bool) override {}
  int ReadByte(int) override {
    unsigned char byte;
    return ::read(0, &byte, 1) == 1 ? byte : kEndOfInput;
  }
  bool BreakPending() override { return false; }
  void DiscardKeys() override {}
};

}  // namespace

std::unique_ptr<Terminal> OpenUserTerminal() {
  return std::make_unique<PlainInput>();
}
