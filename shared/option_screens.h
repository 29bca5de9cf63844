// The three option screens, which edit the options and write the options file.
#pragma once

enum class OptionScreensVariant { kStandard, kUtilities };

void OPTIONSCREENS(OptionScreensVariant variant = OptionScreensVariant::kStandard);

// Parameterless entries for the hook table (sb.hooks.OPTIONSCREENS): the
// report and box chart programs install the first, the utilities program the
// second.
void option_screens_standard();
void option_screens_utilities();
