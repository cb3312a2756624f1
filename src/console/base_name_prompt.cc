#include "console/base_name_prompt.h"

#include <cstddef>

#include "base/run_settings.h"
#include "console/console.h"

namespace {

constexpr std::size_t kMaxBaseName = 255;

}  // namespace

void AskBaseName() {
  Console& console = TheConsole();
  console.MoveCursorZeroBased(1, 7);
  console.Write("Basisname der auszuwertenden Datei (ohne .DAT): ");
  baseName = console.ReadKeyboardLine();
  if (baseName.size() > kMaxBaseName) baseName.resize(kMaxBaseName);
}

void ResetBaseName() { baseName.clear(); }
