#include "rating/final_rating.h"

void ComputeFinalRatings() {}
void SortRankingList() {}
