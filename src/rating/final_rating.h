// The final rating of every player and the ranking order.
#ifndef QUIRALEN_RATING_FINAL_RATING_H_
#define QUIRALEN_RATING_FINAL_RATING_H_

#include "base/real.h"

/// participationFactor and rating of every player.
void ComputeFinalRatings();
/// Shows " Sortieren der Rangliste aller Spieler" and sorts players by
/// rating, highest first, with the selection sort's own order of ties.
void SortRankingList();
/// Exchanges the contents of the records at places a and b.
void SwapPlayerRecords(int a, int b);

#endif  // QUIRALEN_RATING_FINAL_RATING_H_
