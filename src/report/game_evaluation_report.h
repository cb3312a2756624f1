// The game evaluation report, baseName.PAR.
#ifndef QUIRALEN_REPORT_GAME_EVALUATION_REPORT_H_
#define QUIRALEN_REPORT_GAME_EVALUATION_REPORT_H_

#include <cstdint>

/// Shows " Ausgabe der Liste der Partie-Bewertungen" and writes the report
/// of every game.
void WriteGameEvaluationReport();
/// Writes the block of one game; 201 outside 1..2000.
void WriteGameEvaluation(int16_t game);

#endif  // QUIRALEN_REPORT_GAME_EVALUATION_REPORT_H_
