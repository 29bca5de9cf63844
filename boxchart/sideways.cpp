// Sideways printing is not built yet: the chart ends after its first
// section has been drawn.
#include "boxchart/sideways.h"

namespace box {

void print_sideways(Chart&) {}

}  // namespace box
