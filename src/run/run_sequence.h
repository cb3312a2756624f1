// The main program: start-up and the phases in their order.
#ifndef QUIRALEN_RUN_RUN_SEQUENCE_H_
#define QUIRALEN_RUN_RUN_SEQUENCE_H_

#include <string>

/// Start-up, the one place that resets what a run keeps: the diagnostics,
/// the tables and the name table empty, the reader's state and the held
/// text as before any file, no report file, pass number and deviation 0.
void StartUp();

/// The phases of a run in their order, from the banner to the page; raises
/// RuntimeError or UserBreak.
void RunMainSequence();

/// Called just before a run's warnings or its explanation are formed: the
/// program gives back there the memory it holds for them. None by default.
void SetBeforeExplaining(void (*giveBackMemory)());

/// StartUp and the main sequence on the console in use. Returns the exit
/// code: 0, the runtime error number (its message in *message), or 255.
/// Memory that runs out anywhere in the run is runtime error 203.
int RunProgram(std::string* message);

#endif  // QUIRALEN_RUN_RUN_SEQUENCE_H_
