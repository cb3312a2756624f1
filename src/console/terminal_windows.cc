// The user's terminal on Windows (10 and later): the console.
//
// The display is the console's screen (CONOUT$), so that standard output
// is left to the runtime error message. The console sends it the same
// three escape sequences as a terminal on a POSIX system (cursor to the top
// left, clear, cursor to row and column); they become the console's own
// calls (a console without virtual-terminal processing, as wine's, takes
// them too). Virtual-terminal processing is switched on for the run all the
// same: with it a character in the last column leaves the cursor there, as
// a terminal does, instead of moving it on and scrolling the window at the
// bottom right.
// Text goes out as UTF-16 (WriteConsoleW); a character that does not take
// exactly one cell (TakesOneCell, as on a POSIX system) goes out as "?".
// The console's output code page is UTF-8 for the whole run
// (StartConsoleRun to EndConsoleRun), so that the runtime error message and
// the explanations on standard error show as they are.
//
// Keys come from the console's input (ReadConsoleInputW) as the bytes a
// terminal sends: Enter as CR, Backspace as BS, Esc as ESC, a typed
// character in UTF-8; a change of the window's size draws the whole
// picture anew. Ctrl-C and Ctrl-Break are the break key, heard by a console
// control handler. Without a console for the keys (standard input
// redirected) they are read from standard input as they come, by a thread
// of its own so that a break ends the wait for a slow writer, and a line
// that is no UTF-8 is taken in the console's input code page; without a
// console screen nothing is drawn.
//
// The console's modes come back when the terminal is destroyed, its code
// page at the very end of the run (after the last message), and both when
// the console window is closed during the run.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "base/break_wait_windows.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "console/user_terminal.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
#ifndef DISABLE_NEWLINE_AUTO_RETURN
#define DISABLE_NEWLINE_AUTO_RETURN 0x0008
#endif

namespace {

volatile LONG breakPressed = 0;
HANDLE breakEvent = nullptr;

// What the run changed in the console, and how it was before.
HANDLE keyboard = INVALID_HANDLE_VALUE;
HANDLE screen = INVALID_HANDLE_VALUE;
DWORD savedInputMode = 0;
DWORD savedOutputMode = 0;
UINT savedOutputCodePage = 0;
bool inputModeSaved = false;
bool outputModeSaved = false;

void RestoreModes() {
  if (inputModeSaved) ::SetConsoleMode(keyboard, savedInputMode);
  if (outputModeSaved) ::SetConsoleMode(screen, savedOutputMode);
  inputModeSaved = outputModeSaved = false;
}

void RestoreCodePage() {
  if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
  savedOutputCodePage = 0;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      ::InterlockedExchange(&breakPressed, 1);
      if (breakEvent != nullptr) ::SetEvent(breakEvent);
      return TRUE;
    default:
      // The window is closed or the session ends: the process ends after
      // this handler, with the console as it was.
      RestoreModes();
      RestoreCodePage();
      return FALSE;
  }
}

long long NowMs() { return static_cast<long long>(::GetTickCount64()); }

void AppendUtf16(std::wstring& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<wchar_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  }
}

class WindowsTerminal : public Terminal {
 public:
  WindowsTerminal() {
    breakEvent = BreakEvent();
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);

    input_ = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode;
    keysFromConsole_ = input_ != nullptr && input_ != INVALID_HANDLE_VALUE &&
                       ::GetConsoleMode(input_, &mode);
    if (keysFromConsole_) {
      keyboard = input_;
      savedInputMode = mode;
      inputModeSaved = true;
      // Key by key, without echo; Ctrl-C stays a break; the window's size
      // changes come as events.
      ::SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT |
                                   ENABLE_EXTENDED_FLAGS | (mode & ENABLE_QUICK_EDIT_MODE));
    }

    // The display only together with a console for the keys, as on a
    // POSIX system: a redirected run draws nothing.
    if (keysFromConsole_) {
      display_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
      if (display_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(display_, &mode)) {
        screen = display_;
        savedOutputMode = mode;
        outputModeSaved = true;
        ::SetConsoleMode(display_, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                       DISABLE_NEWLINE_AUTO_RETURN);
      } else if (display_ != INVALID_HANDLE_VALUE) {
        ::CloseHandle(display_);
        display_ = INVALID_HANDLE_VALUE;
      }
    }
  }

  ~WindowsTerminal() override {
    DiscardKeys();
    RestoreModes();
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    if (display_ != INVALID_HANDLE_VALUE) ::CloseHandle(display_);
    keyboard = screen = INVALID_HANDLE_VALUE;
  }

  bool HasDisplay() const override { return display_ != INVALID_HANDLE_VALUE && !displayLost_; }

  // The escape sequences become the console's own calls, which every
  // console takes (also one without virtual-terminal processing); the text
  // between them is written as it is.
  void Send(std::string_view bytes) override {
    if (!HasDisplay()) return;
    std::size_t at = 0;
    while (at < bytes.size() && !displayLost_) {
      std::size_t escape = bytes.find('\x1B', at);
      if (escape == std::string_view::npos) escape = bytes.size();
      WriteText(bytes.substr(at, escape - at));
      if (escape == bytes.size()) return;
      // ESC [ digits ; digits letter
      std::size_t end = escape + 1;
      if (end < bytes.size() && bytes[end] == '[') ++end;
      int numbers[2] = {0, 0};
      int count = 0;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) ||
                                    bytes[end] == ';')) {
        if (bytes[end] == ';') {
          count = std::min(count + 1, 1);
        } else {
          numbers[count] = numbers[count] * 10 + (bytes[end] - '0');
        }
        ++end;
      }
      if (end >= bytes.size()) return;
      const char command = bytes[end];
      if (command == 'H') MoveCursor(numbers[0], numbers[1]);
      if (command == 'J' && numbers[0] == 2) ClearScreen();
      at = end + 1;
    }
  }

  void SetLineInput(bool) override {}

  int ReadByte(int timeoutMs) override {
    if (!pending_.empty()) return TakePending();
    if (endOfInput_) return kEndOfInput;
    long long deadline = timeoutMs >= 0 ? NowMs() + timeoutMs : 0;
    for (;;) {
      if (breakPressed || redrawRequested_) return kTimeout;
      DWORD wait = INFINITE;
      if (timeoutMs >= 0) {
        long long left = deadline - NowMs();
        wait = left > 0 ? static_cast<DWORD>(left) : 0;
      }
      if (keysFromConsole_) {
        HANDLE handles[2] = {input_, breakEvent};
        DWORD ready = ::WaitForMultipleObjects(2, handles, FALSE, wait);
        if (ready == WAIT_TIMEOUT) return kTimeout;
        if (ready != WAIT_OBJECT_0) continue;  // the break, looked at above
        ReadConsoleKeys();
        if (!pending_.empty()) return TakePending();
        if (endOfInput_) return kEndOfInput;
        continue;
      }
      // A pipe whose writer is slow is read by a thread of its own, so that
      // the wait hears the break; one byte at a time, so that nothing after
      // the line is taken from the input.
      if (scriptRead_ == nullptr) scriptRead_ = std::make_unique<WaitingRead>(input_);
      if (scriptRead_->Wait(1, wait) != WaitingRead::Result::kDone) return kTimeout;
      if (scriptRead_->ok() && scriptRead_->bytes().size() == 1) {
        return static_cast<unsigned char>(scriptRead_->bytes()[0]);
      }
      endOfInput_ = true;
      return kEndOfInput;
    }
  }

  bool BreakPending() override { return breakPressed != 0; }

  bool TakeRedrawRequest() override {
    if (keysFromConsole_ && !redrawRequested_) PeekWindowEvents();
    if (!redrawRequested_) return false;
    redrawRequested_ = false;
    return true;
  }

  int WindowColumns() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!WindowInfo(info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
  }
  int WindowRows() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!WindowInfo(info)) return 0;
    return info.srWindow.Bottom - info.srWindow.Top + 1;
  }

  bool ShowsStandardOutput() const override {
    DWORD mode;
    return HasDisplay() && ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
  }

  void DiscardKeys() override {
    pending_.clear();
    if (keysFromConsole_) ::FlushConsoleInputBuffer(input_);
  }

  bool KeysFromScript() const override { return !keysFromConsole_; }

  // A piped line that is UTF-8 (plain ASCII is) stays as it is; any other
  // is in the console's input code page, as cmd's "echo" writes it (the
  // OEM code page when there is no console).
  std::string ScriptLineText(std::string line) const override {
    for (std::size_t at = 0; at < line.size();) {
      uint32_t character = 0;
      const std::size_t length = Utf8Sequence(line, at, character);
      if (length == 0) return FromCodePage(line);
      at += length;
    }
    return line;
  }
  long long GatherClockMs() const override { return NowMs(); }

 private:
  bool WindowInfo(CONSOLE_SCREEN_BUFFER_INFO& info) {
    return HasDisplay() && ::GetConsoleScreenBufferInfo(display_, &info);
  }

  void WriteText(std::string_view text) {
    std::wstring out = Encode(text);
    const wchar_t* data = out.data();
    std::size_t left = out.size();
    while (left > 0) {
      DWORD written = 0;
      DWORD piece = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
      if (!::WriteConsoleW(display_, data, piece, &written, nullptr) || written == 0) {
        displayLost_ = true;
        return;
      }
      data += written;
      left -= written;
    }
  }

  // Row and column counted from 1 in the window (0 counts as 1).
  void MoveCursor(int row, int column) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!WindowInfo(info)) return;
    COORD place;
    place.X = static_cast<SHORT>(info.srWindow.Left + std::max(column, 1) - 1);
    place.Y = static_cast<SHORT>(info.srWindow.Top + std::max(row, 1) - 1);
    ::SetConsoleCursorPosition(display_, place);
  }

  void ClearScreen() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!WindowInfo(info)) return;
    const SHORT columns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    DWORD done;
    for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
      COORD start{info.srWindow.Left, row};
      ::FillConsoleOutputCharacterW(display_, L' ', static_cast<DWORD>(columns), start, &done);
      ::FillConsoleOutputAttribute(display_, info.wAttributes, static_cast<DWORD>(columns), start,
                                   &done);
    }
  }

  int TakePending() {
    int byte = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return byte;
  }

  // The window's size changes waiting in the input, taken out of it; the
  // keys stay for the line input.
  void PeekWindowEvents() {
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!::PeekConsoleInputW(input_, records, 64, &count) || count == 0) return;
    bool onlyWindowEvents = true;
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) redrawRequested_ = true;
      else onlyWindowEvents = false;
    }
    // Keys among them: ReadConsoleKeys sees the size changes when the line
    // input reads them.
    if (onlyWindowEvents) ::ReadConsoleInputW(input_, records, count, &count);
  }

  // The console's waiting events as key bytes.
  void ReadConsoleKeys() {
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!::ReadConsoleInputW(input_, records, 64, &count)) {
      endOfInput_ = true;
      return;
    }
    for (DWORD i = 0; i < count; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        redrawRequested_ = true;
        continue;
      }
      if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      for (WORD repeat = 0; repeat < std::max<WORD>(key.wRepeatCount, 1); ++repeat) {
        switch (key.wVirtualKeyCode) {
          case VK_RETURN:
            pending_ += '\r';
            continue;
          case VK_BACK:
            pending_ += '\b';
            continue;
          case VK_ESCAPE:
            pending_ += '\x1B';
            continue;
          default:
            break;
        }
        wchar_t unit = key.uChar.UnicodeChar;
        if (unit == 0) continue;  // a cursor key, a shift key ...
        if (unit >= 0xD800 && unit < 0xDC00) {
          highSurrogate_ = unit;
          continue;
        }
        char32_t character = unit;
        if (unit >= 0xDC00 && unit < 0xE000) {
          if (highSurrogate_ == 0) continue;
          character = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                      (unit - 0xDC00);
        }
        highSurrogate_ = 0;
        AppendUtf8(pending_, character);
      }
    }
  }

  static std::string FromCodePage(const std::string& line) {
    UINT codePage = ::GetConsoleCP();
    if (codePage == 0) codePage = ::GetOEMCP();
    const int size = static_cast<int>(line.size());
    const int length = ::MultiByteToWideChar(codePage, 0, line.data(), size, nullptr, 0);
    if (length <= 0) return line;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, line.data(), size, wide.data(), length);
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr,
                                            nullptr);
    if (bytes <= 0) return line;
    std::string text(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), bytes, nullptr, nullptr);
    return text;
  }

  // UTF-8 from the console to UTF-16 for the screen.
  std::wstring Encode(std::string_view bytes) const {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned char lead = static_cast<unsigned char>(bytes[i]);
      if (lead < 0x80) {
        out += static_cast<wchar_t>(lead);
        ++i;
        continue;
      }
      uint32_t character = 0;
      std::size_t length = Utf8Sequence(bytes, i, character);
      if (length == 0) {
        // No character at all: one byte of it shows as "?".
        out += L'?';
        ++i;
        continue;
      }
      if (!TakesOneCell(character)) out += L'?';
      else AppendUtf16(out, character);
      i += length;
    }
    return out;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE display_ = INVALID_HANDLE_VALUE;
  bool keysFromConsole_ = false;
  bool displayLost_ = false;
  bool endOfInput_ = false;
  bool redrawRequested_ = false;
  wchar_t highSurrogate_ = 0;
  std::string pending_;
  std::unique_ptr<WaitingRead> scriptRead_;
};

}  // namespace

std::unique_ptr<Terminal> OpenUserTerminal() {
  return std::make_unique<WindowsTerminal>();
}

namespace {

// True when the Explorer started the program (a double click on it, or on
// a link to it).
bool StartedByExplorer() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  const DWORD self = ::GetCurrentProcessId();
  DWORD parent = 0;
  bool found = false;
  PROCESSENTRY32W entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && parent == 0;
       more = ::Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
  }
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && parent != 0 && !found;
       more = ::Process32NextW(snapshot, &entry)) {
    found = entry.th32ProcessID == parent && ::lstrcmpiW(entry.szExeFile, L"explorer.exe") == 0;
  }
  ::CloseHandle(snapshot);
  return found;
}

}  // namespace

void StartConsoleRun() {
  // Standard output and error in UTF-8, shown as such in the console.
  UINT codePage = ::GetConsoleOutputCP();
  if (codePage != 0 && codePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    savedOutputCodePage = codePage;
  }
}

void EndConsoleRun() {
  RestoreCodePage();
  // A console that only this process is attached to, started from the
  // Explorer, was opened for it and closes with it. From a command prompt
  // (which shares its console) or a terminal the end stays in sight.
  DWORD processes[2];
  if (::GetConsoleProcessList(processes, 2) != 1 || !StartedByExplorer()) return;
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !::GetConsoleMode(input, &mode)) return;
  static const wchar_t kPrompt[] = L"\r\nZum Schlie\u00DFen des Fensters eine Taste dr\u00FCcken.";
  HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
  if (output != INVALID_HANDLE_VALUE) {
    DWORD written;
    ::WriteConsoleW(output, kPrompt, static_cast<DWORD>(std::size(kPrompt) - 1), &written,
                    nullptr);
    ::CloseHandle(output);
  }
  ::FlushConsoleInputBuffer(input);
  ::SetConsoleMode(input, ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &count) || count == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
  }
  ::SetConsoleMode(input, mode);
}
