// Small person databases for the tests of the name searches: the block set
// up for searching by name (persons are inserted with record_db::insert_person).
#pragma once
#include "tests/support/record_db.h"

namespace person_db {

// CREATEFILES, OPENFILES and set_next_records on `db` (the caller checks
// OPENERR), then the name code of the names module, the surname marks "["
// and "]" and SEARCHOPT 1.
void open_for_names(record_db::Database& db);

}  // namespace person_db
