// The final rating of every player and the ranking order.
#ifndef QUIRALEN_RATING_FINAL_RATING_H_
#define QUIRALEN_RATING_FINAL_RATING_H_

#include "run/base/real.h"

/// participationFactor and rating of every player.
void ComputeFinalRatings();
/// The factor and rating of one player, with the mean games per player.
void ComputeFinalRating(int player, Real meanGames);
/// Shows message 11 and sorts players by rating, highest first, with the
/// selection sort's own order of ties.
void SortRankingList();
/// Brings the best of places k..playerCount to place k.
void SelectBestFrom(int k);
/// Exchanges the contents of the records at places a and b.
void SwapPlayerRecords(int a, int b);

#endif  // QUIRALEN_RATING_FINAL_RATING_H_
