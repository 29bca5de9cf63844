// The relationship calculator, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void RELATIONSHIP() {}

}  // namespace util
