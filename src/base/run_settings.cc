/*
 * Defines the run-wide globals; the name starts empty, the encoding as kAsRead.
 */
#include "base/run_settings.h"

std::string baseName;
TextEncoding resultsEncoding = TextEncoding::kAsRead;
