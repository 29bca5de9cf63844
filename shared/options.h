// The options file RLOPTION.DT5 (1980 bytes, four sections of fixed-length
// lines) and the option variables of the shared block.
#pragma once

enum class OptionsVariant { kStandard, kUtilities };

void LOADOPTIONS();
void SAVEOPTIONS();
// First-run defaults and questions, then SAVEOPTIONS. The utilities program
// uses its own words for the questions.
void NEWOPTIONS(OptionsVariant variant = OptionsVariant::kStandard);
