// The final rating of every player and the ranking order.
#ifndef QUIRALEN_RATING_FINAL_RATING_H_
#define QUIRALEN_RATING_FINAL_RATING_H_

#include "base/real.h"
#include "data/tournament.h"

/// participationFactor and rating of every player.
void ComputeFinalRatings(Tournament& tournament);
/// Shows " Sortieren der Rangliste aller Spieler" and sorts players by
/// rating, highest first, with the selection sort's own order of ties.
void SortRankingList(Tournament& tournament);
/// Exchanges the contents of the records at places a and b.
void SwapPlayerRecords(Tournament& tournament, int a, int b);

#endif  // QUIRALEN_RATING_FINAL_RATING_H_
