// The person search: exact name, reference, or name code with "?" forms.
#pragma once

// On sb.FIELDTEXT, sb.SEARCHMODE (1 first, 2 next), sb.LASTKEY; gives
// sb.FOUND (0, 1, 2) and sb.RECNO.
void FINDPERSON();
