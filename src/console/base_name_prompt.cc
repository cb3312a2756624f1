#include "console/base_name_prompt.h"

#include "console/console.h"

std::string AskBaseName() {
  Console& console = TheConsole();
  console.MoveCursorZeroBased(1, 7);
  console.Write("Basisname der auszuwertenden Datei (ohne .DAT): ");
  // The line input takes at most 255 bytes: the base name's own limit.
  return console.ReadKeyboardLine();
}
