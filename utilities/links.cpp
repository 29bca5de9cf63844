// The link check and repair, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void CHECKLINKS() {}

}  // namespace util
