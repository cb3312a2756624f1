#include "console/reading_progress.h"

#include <cstring>
#include <string_view>

#include "base/field_format.h"
#include "console/console.h"

void ShowReadingStarted() {
  Console& console = TheConsole();
  console.MoveCursorZeroBased(1, 9);
  console.Write("Einlesen der Partie-Daten: ");
}

ResultProgress::ResultProgress(int16_t resultCount) : text_("Spieler: ") {
  text_ += FormatInteger(resultCount, 0);
  text_ += ' ';
}

// After every result line: column 68, row 10 is placed directly, without
// the zero-based move's checks, which a constant place always passes.
void ResultProgress::Show() const {
  Console& console = TheConsole();
  console.MoveCursor(68, 10);
  console.Write(text_);
}

// After every game: the text is put together in place, without a string
// on the heap.
void ShowGamesRead(int16_t gamesRead) {
  static constexpr std::string_view kBefore = "Daten von ";
  static constexpr std::string_view kAfter = " Partien eingelesen";
  char text[kBefore.size() + FieldText::kInPlace + kAfter.size()];
  std::memcpy(text, kBefore.data(), kBefore.size());
  const std::size_t digits = PutIntegerField(text + kBefore.size(), gamesRead, 4);
  std::memcpy(text + kBefore.size() + digits, kAfter.data(), kAfter.size());
  Console& console = TheConsole();
  console.MoveCursorZeroBased(30, 9);
  console.Write(std::string_view(text, kBefore.size() + digits + kAfter.size()));
}
