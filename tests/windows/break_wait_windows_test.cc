// A read that waits on a pipe: a read under way goes on from one wait to
// the next, and the break ends the wait at once. A keyboard's Ctrl-C is
// tested end to end in tmux (windows_e2e_test.cc).
#include <windows.h>

#include <gtest/gtest.h>

#include "base/break_wait_windows.h"

namespace {

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() { ::CreatePipe(&read, &write, nullptr, 0); }
  ~Pipe() {
    ::CloseHandle(read);
    ::CloseHandle(write);
  }
};

TEST(WaitingRead, GivesWhatThePipeSendsAndWaitsMeanwhile) {
  Pipe pipe;
  ASSERT_NE(nullptr, pipe.read);
  WaitingRead read(pipe.read);
  EXPECT_EQ(WaitingRead::Result::kTimeout, read.Wait(16, 50));
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(pipe.write, "T\r", 2, &written, nullptr));
  // The read under way since the first wait takes the bytes.
  ASSERT_EQ(WaitingRead::Result::kDone, read.Wait(16, 10000));
  EXPECT_TRUE(read.ok());
  EXPECT_EQ("T\r", read.bytes());
}

// Last in this program: the break event stays set for good. (The console
// control handler sets it for Ctrl-C and Ctrl-Break alike; wine's
// GenerateConsoleCtrlEvent refuses to send either, so the handler's part is
// tested with a typed Ctrl-C in tmux.)
TEST(WaitingRead, TheBreakEndsTheWaitAtOnce) {
  Pipe pipe;
  ASSERT_NE(nullptr, pipe.read);
  WaitingRead read(pipe.read);
  EXPECT_EQ(WaitingRead::Result::kTimeout, read.Wait(1, 50));
  ASSERT_TRUE(::SetEvent(BreakEvent()));
  EXPECT_EQ(WaitingRead::Result::kBreak, read.Wait(1, 10000));
}

}  // namespace
