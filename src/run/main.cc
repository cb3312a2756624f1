// QUIRALEN/PC: ranking lists for games of several players at once.
#include "run/program.h"

int main() { return RunOnUserTerminal(); }
