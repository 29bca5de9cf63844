// The printer presets and the option sets, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void PRINTERTYPE() {}
void SAVEOPTIONSET() {}
void LOADOPTIONSET() {}

}  // namespace util
