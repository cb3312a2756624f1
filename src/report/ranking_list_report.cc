#include "report/ranking_list_report.h"

#include <string_view>

#include "base/field_format.h"
#include "base/real.h"
#include "base/real_arithmetic.h"
#include "base/held_text.h"
#include "base/runtime_error.h"
#include "base/text_file.h"
#include "console/console.h"
#include "data/name_table.h"
#include "data/ranking_points.h"
#include "data/tables.h"

namespace {

constexpr Site kAtPlace{unit::kRankingList, 0x0001};
constexpr Site kAtAverage{unit::kRankingList, 0x0002};

// The header does not line up with every number beneath it; it is written
// as it is, whatever the numbers.
constexpr std::string_view kColumnHeader =
    " Platz Spielername                       Absolut   Schnitt   Partien  Bewertung";
static_assert(kColumnHeader.size() == 79);

}  // namespace

void WriteRankingList() {
  ShowAt(1, 20, " Ausgeben der Rangliste aller Spieler");
  reportFile.Create(JoinFileName(baseName, ".LST"));
  reportFile.Write(" Rangliste:");
  reportFile.WriteLineEnd();
  reportFile.Write(" ");
  reportFile.WriteRepeated('=', 10);
  reportFile.WriteLineEnd();
  reportFile.WriteLineEnd();
  reportFile.WriteLineEnd();
  reportFile.Write(kColumnHeader);
  reportFile.WriteLineEnd();
  reportFile.Write(" ");
  reportFile.WriteRepeated('-', 78);
  reportFile.WriteLineEnd();
  for (int16_t place = 1; place <= playerCount; ++place) WriteRankingLine(place);
  reportFile.Close();
}

void WriteRankingLine(int16_t place) {
  const PlayerRecord& player = PlayerAt(place, kAtPlace);
  reportFile.WriteInteger(place, 4);
  reportFile.Write(".)");
  // After the sort only nameId still designates the player's name.
  std::string_view name = nameTable.GetName(player.nameId);
  reportFile.WriteHeld(name);
  // The full stops fill to 32 columns however wide the name's characters are.
  reportFile.WriteRepeated('.', static_cast<std::size_t>(NameDots(HeldWidth(name))));
  reportFile.WriteReal(player.absolute, 10, 4);
  // The average is formed anew, not read from strength.
  Real average =
      AverageRankingPoints<CheckedRealArithmetic>(player.absolute, player.gamesPlayed, kAtAverage);
  reportFile.WriteReal(average, 9, 4);
  reportFile.WriteInteger(player.gamesPlayed, 5);
  reportFile.Write(" /");
  reportFile.WriteReal(player.participationFactor, 6, 3);
  reportFile.WriteReal(player.rating, 9, 4);
  reportFile.WriteLineEnd();
}
