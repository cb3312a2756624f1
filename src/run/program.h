// The whole program on the user's terminal: what main runs.
#ifndef QUIRALEN_RUN_PROGRAM_H_
#define QUIRALEN_RUN_PROGRAM_H_

/// Opens the user's terminal, runs the program on it, restores the
/// terminal and writes a runtime error message to standard output. Returns
/// the exit code.
int RunOnUserTerminal();

#endif  // QUIRALEN_RUN_PROGRAM_H_
