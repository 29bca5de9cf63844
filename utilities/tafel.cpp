// The Tiny Tafel writer, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void TINYTAFEL() {}

}  // namespace util
