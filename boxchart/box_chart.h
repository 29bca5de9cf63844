// The box chart itself: the chart questions, the descendants walk, the
// layout, the canvas and its output. Started from the box chart menu.
#pragma once

namespace box {

// One chart: no arguments; returns to the menu, which is then drawn anew.
void BOXCHART();

}  // namespace box
