#include "report/html_ranking_list.h"

void WriteHtmlRankingList() {}
