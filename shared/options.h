// The options file RLOPTION.DT5 (1980 bytes, four sections of fixed-length
// lines) and the option variables of the shared block.
#pragma once
#include <string>

#include "platform/program_end.h"

enum class OptionsVariant { kStandard, kUtilities };

void LOADOPTIONS();
// Writes the file from the options. Where it cannot be written, the reason
// is told (tell_not_written), nothing more is written to it, and
// sb.options_unsaved is set; LINEEND and DATAPATH are set either way.
void SAVEOPTIONS();
// First-run defaults and questions, then SAVEOPTIONS. The utilities program
// uses its own words for the questions. An old file that may not be removed
// is left as it is and told after the questions: the run goes on with the
// defaults and the typed data directory (sb.options_unsaved).
void NEWOPTIONS(OptionsVariant variant = OptionsVariant::kStandard);

// A write of the options file or of an option set that failed with `e`:
// `channel` (0: none) is freed, "<file> not written: <reason>" shows at row
// 25 column 1 for 2 seconds, and the caller stops writing that file and goes
// on with the options it holds.
void tell_not_written(const std::string& file, int channel, const platform::RuntimeError& e);
