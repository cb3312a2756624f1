#include "console/reading_progress.h"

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

void ShowGamesRead(int16_t gamesRead) {
  std::string text = "Daten von ";
  text += FormatInteger(gamesRead, 4);
  text += " Partien eingelesen";
  Console& console = TheConsole();
  console.MoveCursorZeroBased(30, 9);
  console.Write(text);
}
