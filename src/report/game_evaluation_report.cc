#include "report/game_evaluation_report.h"

void WriteGameEvaluationReport() {}
