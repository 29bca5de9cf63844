// The box chart, not built yet: the menu item returns to the menu.
#include "boxchart/box_chart.h"

namespace box {

void BOXCHART() {}

}  // namespace box
