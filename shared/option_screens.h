// The three option screens, which edit the options and write the options file.
#pragma once

enum class OptionScreensVariant { kStandard, kUtilities };

void OPTIONSCREENS(OptionScreensVariant variant = OptionScreensVariant::kStandard);
