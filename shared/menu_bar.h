// The menu bar of the report, utilities and box chart programs: one event per
// call in sb.KEYCODE (and sb.FIELDTEXT), F9 cycling the output device.
#pragma once

void MENUCHOICE();
