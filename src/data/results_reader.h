// The input phase: reads the results file into the tournament, byte by
// byte as the file format says.
#ifndef QUIRALEN_DATA_RESULTS_READER_H_
#define QUIRALEN_DATA_RESULTS_READER_H_

#include <string_view>

#include "base/file_io.h"
#include "base/runtime_error.h"
#include "data/tournament.h"

/// Opens the results file of the base name and reads every game into the
/// tournament, which holds the file's text and the reader's trace
/// afterwards, then gives every player its starting values. Raises the
/// file's error number, 106, 201 or 203.
void ReadResultsFile(FileSystem& files, std::string_view baseName, Tournament& tournament);

/// Sites of runtime errors that tests check by name; the other sites of
/// the unit are numbered where they are raised.
namespace reader_site {
inline constexpr Site kAtGameIndex{unit::kReader, 0x0011};
inline constexpr Site kAtResultIndex{unit::kReader, 0x0012};
inline constexpr Site kAtCountRange{unit::kReader, 0x0013};
}  // namespace reader_site

#endif  // QUIRALEN_DATA_RESULTS_READER_H_
