// The first pass of the GEDCOM import of formats 1 (numeric identifiers) and
// 3 (text identifiers): every individual record of the file becomes a person
// record with its events, places, sources, notes, address and family links;
// the families it names get their marriage numbers.
#pragma once

struct ImportSession;

// Reads the file from its first line to "0 TRLR"; a file that ends before it,
// or with "0 EOF", stops the import.
void person_pass(ImportSession& s);
