// The record buffers as an import starts a record in them.
#pragma once

// sb.PERSON for a new person: texts, sex, notes, citations and tail fields
// blank; the parents' families, the eight own families, the places, the
// sources and the mail link empty; the date stamp; the end byte "*".
void CLEARPERSON();
// sb.MARR for a new marriage: husband, wife, the 24 children, the places,
// the sources and the four bytes at offset 165 empty; dates, citations, the
// married flag, the end of the marriage and offsets 128 and 132 blank; the
// date stamp; the end byte "*".
void CLEARMARRIAGE();
