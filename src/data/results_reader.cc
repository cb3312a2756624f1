#include "data/results_reader.h"

std::string baseName;
bool lineStarted;

void ResetReader() {
  baseName.clear();
  lineStarted = false;
}

void ReadResultsFile() {}
