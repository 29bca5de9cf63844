// Conversions between a record number (sb.RECNO) and its 4-byte record code
// text (sb.KEYWORK), used by the GEDCOM and utilities programs.
#pragma once

void NUMTOKEY();
void KEYTONUM();
