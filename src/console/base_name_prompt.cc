#include "console/base_name_prompt.h"

#include "base/run_settings.h"
#include "console/console.h"

void AskBaseName() {
  Console& console = TheConsole();
  console.MoveCursorZeroBased(1, 7);
  console.Write("Basisname der auszuwertenden Datei (ohne .DAT): ");
  // The line input takes at most 255 bytes: the base name's own limit.
  baseName = console.ReadKeyboardLine();
}

void ResetBaseName() { baseName.clear(); }
