#include "data/tournament.h"

int16_t Tournament::RegisterPlayer(std::string_view name) {
  const int16_t known = names.Count();
  const int16_t number = names.AddName(name);
  if (names.Count() != known) {
    playerCount = names.Count();
    PlayerRecord* player = NewPlayerRecord(memory);
    players[number] = player;
    player->strength = 0;
  }
  return number;
}
