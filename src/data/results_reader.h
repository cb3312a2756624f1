// The input phase: asks for the base name and reads the results file into
// the tables, byte by byte as the file format says.
#ifndef QUIRALEN_DATA_RESULTS_READER_H_
#define QUIRALEN_DATA_RESULTS_READER_H_

#include <string>

/// The line typed at the prompt; names all four files.
extern std::string baseName;

/// True while the filler of the current data line has been read but the
/// rest of the line has not.
extern bool lineStarted;

/// Clears the reader's state (start-up).
void ResetReader();

/// Shows the prompt at column 2, row 8 and reads the base name from the
/// keyboard (at most 255 characters kept).
void AskBaseName();

/// The whole input phase: prompt, open, read every game, close, and give
/// every player its starting values. Raises the file's error number, 106,
/// 201 or 203.
void ReadResultsFile();

#endif  // QUIRALEN_DATA_RESULTS_READER_H_
