// The utilities' wait for Enter after something shown on the screen: word 58
// at the cursor, then a typed line.
#pragma once

namespace util {

void wait_for_enter();

}  // namespace util
