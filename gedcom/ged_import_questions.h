// The import's questions, after the record files are open: the notes
// directory, notes to file, the format, the date format (formats 0 and 5),
// titles and place commas (formats 0 and 1), a summary and the
// confirmation. The answers go into the shared block (NOTEPATH, NOTESTOFILE,
// IMPORTFORMAT, NUMERICIDS, DATEFORMAT, TITLEMODE, KEEPPLACES).
#pragma once

// True when the user confirms the import, false at a "no".
bool import_questions();
