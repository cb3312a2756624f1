#include "report/ranking_list_report.h"

void WriteRankingList() {}
