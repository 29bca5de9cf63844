// The Alt-key macro list, not built yet: the menu item returns to the menu.
#include "utilities/pieces.h"

namespace util {

void ALTKEYUTIL() {}

}  // namespace util
