#include "report/ranking_list_report.h"

#include <string_view>

#include "base/field_format.h"
#include "base/real.h"
#include "base/real_arithmetic.h"
#include "base/held_text.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/ranking_points.h"
#include "data/tables.h"
#include "data/tournament.h"

namespace {

constexpr Site kAtPlace{unit::kRankingList, 0x0001};
constexpr Site kAtAverage{unit::kRankingList, 0x0002};

// The header does not line up with every number beneath it; it is written
// as it is, whatever the numbers.
constexpr std::string_view kColumnHeader =
    " Platz Spielername                       Absolut   Schnitt   Partien  Bewertung";
static_assert(kColumnHeader.size() == 79);

}  // namespace

void WriteRankingList(const Tournament& tournament, std::string_view baseName,
                      TextFile& report) {
  ShowAt(1, 20, " Ausgeben der Rangliste aller Spieler");
  report.Create(JoinFileName(baseName, ".LST"));
  report.Write(" Rangliste:");
  report.WriteLineEnd();
  report.Write(" ");
  report.WriteRepeated('=', 10);
  report.WriteLineEnd();
  report.WriteLineEnd();
  report.WriteLineEnd();
  report.Write(kColumnHeader);
  report.WriteLineEnd();
  report.Write(" ");
  report.WriteRepeated('-', 78);
  report.WriteLineEnd();
  for (int16_t place = 1; place <= tournament.playerCount; ++place) {
    WriteRankingLine(tournament, place, report);
  }
  report.Close();
}

void WriteRankingLine(const Tournament& tournament, int16_t place, TextFile& report) {
  const PlayerRecord& player = tournament.PlayerAt(place, kAtPlace);
  report.WriteInteger(place, 4);
  report.Write(".)");
  // After the sort only nameId still designates the player's name.
  std::string_view name = tournament.names.GetName(player.nameId);
  report.WriteHeld(name, tournament.Encoding());
  // The full stops fill to 32 columns however wide the name's characters are.
  report.WriteRepeated('.', static_cast<std::size_t>(NameDots(HeldWidth(name, tournament.Encoding()))));
  report.WriteReal(player.absolute, 10, 4);
  // The average is formed anew, not read from strength.
  Real average =
      AverageRankingPoints<CheckedRealArithmetic>(player.absolute, player.gamesPlayed, kAtAverage);
  report.WriteReal(average, 9, 4);
  report.WriteInteger(player.gamesPlayed, 5);
  report.Write(" /");
  report.WriteReal(player.participationFactor, 6, 3);
  report.WriteReal(player.rating, 9, 4);
  report.WriteLineEnd();
}
