// Output devices (P printer, D display, A file with printer codes, B plain
// file), line ends and the printer status.
#pragma once
#include <cstdint>

// sb.LINEEND from sb.LINEENDOPT.
void SETLINEEND();
// The status of printer `printer` (1 = LPT1): 16 ready, 2 no port, ...
void PRINTERREADY(int16_t printer, int16_t& status);
