#include "console/banner.h"

#include "console/console.h"

void ShowBanner() { TheConsole().ClearScreen(); }
