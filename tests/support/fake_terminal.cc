/*
 * Replays queued key entries to a reader and interprets the bytes sent back as a small terminal
 * would, keeping the result as a grid of characters. Send collects bytes in partial_ until an
 * escape sequence or a UTF-8 character is complete, then moves the cursor, clears the grid or
 * hands the character to Draw. Departures from the accepted subset are recorded as text in faults_
 * and not thrown, so a run goes on after one. PictureDifference joins the mismatches with the
 * screen model and those faults into one string, empty when there are none.
 */
#include "support/fake_terminal.h"

#include <cstdio>

// Cells start as dots, not blanks, so a row that was neither cleared nor drawn differs from an
// empty screen row.
FakeTerminal::FakeTerminal()
    : cells_(kRows, std::vector<char32_t>(kColumns, U'.')) {}

FakeTerminal FakeTerminal::Typing(std::string_view keys, bool display, bool fromScript) {
  FakeTerminal terminal;
  terminal.Type(keys);
  terminal.hasDisplay = display;
  terminal.keysFromScript = fromScript;
  terminal.drawPicture = false;
  terminal.endInputAfterKeys = true;
  return terminal;
}

void FakeTerminal::Type(std::string_view bytes) {
  // Without the cast a byte above 127 could turn negative and pass for a special entry: 0x9C as a
  // signed char is -100, the value of kPause.
  for (char byte : bytes) keys_.push_back(static_cast<unsigned char>(byte));
}

std::string FakeTerminal::TakeSent() {
  std::string sent;
  sent.swap(sent_);
  return sent;
}

int FakeTerminal::ReadByte(int timeoutMs) {
  if (!lineInput) faults_.push_back("a key read without key-by-key input");
  // The queue is left alone here, and nothing in this class resets breakPending, so reads keep
  // timing out until the flag is cleared from outside.
  if (breakPending) return kTimeout;
  if (keys_.empty() && endInputAfterKeys) return kEndOfInput;
  // Without keys left a keyboard waits for ever, which no test may do.
  if (keys_.empty()) {
    if (timeoutMs < 0) faults_.push_back("waited for a key that never comes");
    return timeoutMs < 0 ? kEndOfInput : kTimeout;
  }
  int key = keys_.front();
  if (key == kPause) {
    // The pause ends a wait with a limit; a wait without one sees the key
    // after it.
    keys_.pop_front();
    return timeoutMs >= 0 ? kTimeout : ReadByte(timeoutMs);
  }
  keys_.pop_front();
  if (key == kBreakKey) {
    breakPending = true;
    return kTimeout;
  }
  return key;
}

void FakeTerminal::DiscardKeys() {
  keys_.clear();
  ++keysDiscarded;
}

void FakeTerminal::Send(std::string_view bytes) {
  ++sends;
  sentBytes_ += bytes.size();
  if (!drawPicture) return;
  sent_.append(bytes);
  for (char byte : bytes) {
    // partial_ outlives the call, so a sequence or character split over two sends is still put
    // together.
    partial_ += byte;
    unsigned char lead = static_cast<unsigned char>(partial_[0]);
    if (lead == 0x1B) {
      char last = partial_.back();
      // The final byte lies in 0x40 to 0x7E, but so does the '[' in second place, hence the
      // minimum of three bytes.
      if (partial_.size() < 3 || !(last >= 0x40 && last <= 0x7E)) {
        if (partial_.size() == 2 && last != '[') {
          faults_.push_back("unknown escape");
          partial_.clear();
        }
        continue;
      }
      std::string sequence = partial_;
      partial_.clear();
      int row = 0, column = 0;
      char end = 0;
      if (sequence == "\x1b[H") {
        row_ = column_ = 1;
        wrapPending_ = false;
      } else if (sequence == "\x1b[2J") {
        for (auto& line : cells_) line.assign(kColumns, U' ');
      } else if (std::sscanf(sequence.c_str(), "\x1b[%d;%d%c", &row, &column, &end) == 3 &&
                 end == 'H') {
        if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
          faults_.push_back("cursor off the screen: " + sequence.substr(1));
        }
        row_ = row;
        column_ = column;
        wrapPending_ = false;
      } else {
        faults_.push_back("unknown sequence: " + sequence.substr(1));
      }
      continue;
    }
    int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (static_cast<int>(partial_.size()) < length) continue;
    // The mask keeps the payload bits of the lead byte. For E2 94 80 the length is 3 and the mask
    // 0x0F, leaving 2; the loop then makes 0x94 and finally 0x2500.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      character = (character << 6) | (static_cast<unsigned char>(partial_[i]) & 0x3F);
    }
    partial_.clear();
    if (character < 0x20) {
      faults_.push_back("control character " + std::to_string(character));
      continue;
    }
    Draw(character);
  }
}

void FakeTerminal::Draw(char32_t character) {
  if (wrapPending_) faults_.push_back("relied on the terminal's wrapping");
  if (row_ > kScreenRows || column_ > kScreenColumns) {
    faults_.push_back("drew outside the screen");
  }
  if ((windowRows > 0 && row_ > windowRows) || (windowColumns > 0 && column_ > windowColumns)) {
    faults_.push_back("drew outside the window at " + std::to_string(column_) + "," +
                      std::to_string(row_));
  }
  cells_[row_ - 1][column_ - 1] = character;
  // A terminal keeps its cursor on the last column until the next character.
  if (column_ == kColumns || column_ == kScreenColumns || column_ == windowColumns) {
    // The column stays put, so a further character lands on the same cell and is recorded as a
    // fault; only a cursor sequence lifts this state.
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

std::string FakeTerminal::PictureRow(int row) const {
  return CellsText(cells_[row - 1].data(), kScreenColumns);
}

std::string PictureDifference(const FakeTerminal& terminal, const Screen& screen) {
  std::string difference;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (terminal.PictureRow(row) != screen.Row(row)) {
      difference += "row " + std::to_string(row) + ": terminal \"" + terminal.PictureRow(row) +
                    "\", screen \"" + screen.Row(row) + "\"\n";
    }
  }
  if (terminal.pictureColumn() != screen.cursorColumn() ||
      terminal.pictureRow() != screen.cursorRow()) {
    difference += "cursor: terminal " + std::to_string(terminal.pictureColumn()) + "," +
                  std::to_string(terminal.pictureRow()) + ", screen " +
                  std::to_string(screen.cursorColumn()) + "," +
                  std::to_string(screen.cursorRow()) + "\n";
  }
  for (const std::string& fault : terminal.faults()) difference += fault + "\n";
  return difference;
}
