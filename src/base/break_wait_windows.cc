#include "base/break_wait_windows.h"

#include <cstring>
#include <utility>

#include "base/file_io_system.h"

HANDLE BreakEvent() {
  static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

WaitingRead::~WaitingRead() {
  if (thread_ == nullptr) return;
  ::CancelSynchronousIo(thread_);
  ::CloseHandle(thread_);
}

DWORD WINAPI WaitingRead::Run(void* request) {
  // The thread's own share of the request: the reader may have gone.
  std::unique_ptr<std::shared_ptr<Request>> own(static_cast<std::shared_ptr<Request>*>(request));
  Request& read = **own;
  DWORD got = 0;
  read.ok = ::ReadFile(read.handle, read.bytes.data(), static_cast<DWORD>(read.bytes.size()), &got,
                       nullptr) != FALSE;
  read.error = read.ok ? 0 : ::GetLastError();
  read.bytes.resize(got);
  return 0;
}

WaitingRead::Result WaitingRead::Wait(DWORD size, DWORD timeoutMs, bool hearBreak) {
  if (thread_ == nullptr) {
    request_ = std::make_shared<Request>();
    request_->handle = handle_;
    request_->bytes.resize(size);
    auto* share = new std::shared_ptr<Request>(request_);
    thread_ = ::CreateThread(nullptr, 64 * 1024, Run, share, STACK_SIZE_PARAM_IS_A_RESERVATION,
                             nullptr);
    if (thread_ == nullptr) {
      // No thread to be had: the read is made here, deaf to the break.
      Run(share);
      done_ = std::move(*request_);
      request_.reset();
      return Result::kDone;
    }
  }
  HANDLE handles[2] = {thread_, BreakEvent()};
  const DWORD count = hearBreak && handles[1] != nullptr ? 2 : 1;
  DWORD ready = ::WaitForMultipleObjects(count, handles, FALSE, timeoutMs);
  if (ready == WAIT_FAILED) ready = ::WaitForSingleObject(thread_, INFINITE);
  if (ready == WAIT_TIMEOUT) return Result::kTimeout;
  if (ready == WAIT_OBJECT_0 + 1) return Result::kBreak;
  ::CloseHandle(thread_);
  thread_ = nullptr;
  done_ = std::move(*request_);
  request_.reset();
  return Result::kDone;
}

bool ReadHearingBreak(HANDLE handle, char* into, DWORD size, DWORD& got) {
  WaitingRead read(handle);
  bool hearBreak = true;
  for (;;) {
    switch (read.Wait(size, INFINITE, hearBreak)) {
      case WaitingRead::Result::kDone:
        got = static_cast<DWORD>(read.bytes().size());
        std::memcpy(into, read.bytes().data(), got);
        ::SetLastError(read.error());
        return read.ok();
      case WaitingRead::Result::kBreak:
        CheckInterrupt();
        // Nobody ends the run at a break: the read is waited for alone.
        hearBreak = false;
        break;
      case WaitingRead::Result::kTimeout:
        break;
    }
  }
}
