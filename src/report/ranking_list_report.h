// The ranking list as plain text, baseName.LST.
#ifndef QUIRALEN_REPORT_RANKING_LIST_REPORT_H_
#define QUIRALEN_REPORT_RANKING_LIST_REPORT_H_

#include <cstdint>

/// Shows " Ausgeben der Rangliste aller Spieler" and writes the ranking
/// list.
void WriteRankingList();
/// Writes the line of one place; 201 outside 1..5000.
void WriteRankingLine(int16_t place);

#endif  // QUIRALEN_REPORT_RANKING_LIST_REPORT_H_
