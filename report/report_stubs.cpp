// The reports of the menu that are not built yet: each returns to the menu,
// which is then painted afresh.
#include "report/reports.h"

namespace rep {

void OUTLINEBOOK() {}

}  // namespace rep
