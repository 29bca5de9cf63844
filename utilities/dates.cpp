// The date conversion, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void date_conversion() {}

}  // namespace util
