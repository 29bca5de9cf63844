// The sources utility, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void SOURCEUTIL() {}

}  // namespace util
