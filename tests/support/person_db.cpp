#include "tests/support/person_db.h"

#include "data/block.h"
#include "shared/names.h"

namespace person_db {

void open_for_names(record_db::Database& db) {
  db.create_and_open();
  sb.hooks.NAMECODE = NAMECODE;
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.SEARCHOPT = 1;
}

}  // namespace person_db
