// The ranking list as plain text, baseName.LST.
#ifndef QUIRALEN_REPORT_RANKING_LIST_REPORT_H_
#define QUIRALEN_REPORT_RANKING_LIST_REPORT_H_

#include <cstdint>
#include <string_view>

#include "base/text_file.h"
#include "data/tournament.h"

/// Shows " Ausgeben der Rangliste aller Spieler" and writes the ranking
/// list into the report file, created as baseName.LST.
void WriteRankingList(const Tournament& tournament, std::string_view baseName,
                      TextFile& report);
/// Writes the line of one place into the open report; 201 outside 1..5000.
void WriteRankingLine(const Tournament& tournament, int16_t place, TextFile& report);

#endif  // QUIRALEN_REPORT_RANKING_LIST_REPORT_H_
