// The game evaluation report, baseName.PAR.
#ifndef QUIRALEN_REPORT_GAME_EVALUATION_REPORT_H_
#define QUIRALEN_REPORT_GAME_EVALUATION_REPORT_H_

#include <cstdint>
#include <string_view>

#include "base/text_file.h"
#include "data/tournament.h"

/// Shows " Ausgabe der Liste der Partie-Bewertungen" and writes the report
/// of every game into the report file, created as baseName.PAR.
void WriteGameEvaluationReport(const Tournament& tournament, std::string_view baseName,
                               TextFile& report);
/// Writes the block of one game into the open report; 201 outside 1..2000.
void WriteGameEvaluation(const Tournament& tournament, int16_t game, TextFile& report);

#endif  // QUIRALEN_REPORT_GAME_EVALUATION_REPORT_H_
