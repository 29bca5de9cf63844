// The printer presets: the printer code groups and a few printer options of
// a printer family, chosen by one letter.
#pragma once

namespace util {

// Sets every code group, both superscript groups, the set-up numbers
// "NBstr" and "NAstr" and, for H and T, the options "CRw/o", "Bcksp" and
// "Bo/cm" in the shared block from the preset of `letter` (S, E, I, P, B, O,
// C, H, L, T). `letter_quality` chooses the letter-quality mode of the T
// preset. False (and nothing changed) for a letter without a preset.
bool set_printer_preset(char letter, bool letter_quality);

}  // namespace util
