// The virtual mouse driver: a pointer in pixels on a 640 x 200 screen
// (8 x 8 pixels a text cell), buttons as bits (1 left, 2 right, 4 middle)
// and press counts. Backends feed it; programs query it through the mouse
// routines of the shared services. With no mouse installed every query
// reports no movement and no button.
#pragma once

namespace platform {

constexpr int kMouseWidth = 640;
constexpr int kMouseHeight = 200;
constexpr int kMouseCellWidth = 8;
constexpr int kMouseCellHeight = 8;

bool mouse_installed();
void set_mouse_installed(bool installed);  // backends say whether there is a mouse

// Driver function 0: -1 when a mouse is installed (and the driver state is
// reset: pointer at the centre, no buttons, no counts), 0 when not.
int mouse_driver_reset();

// Driver function 3: pointer position in pixels and the buttons held down.
void mouse_driver_state(int& x, int& y, int& buttons);

// Driver function 4: puts the pointer at a pixel position (clamped).
void mouse_driver_move(int x, int y);

// Driver function 5: for button 0 (left), 1 (right) or 2 (middle): the
// buttons now down, the presses since the last call (then cleared) and the
// position of the last press.
void mouse_driver_presses(int button, int& status, int& count, int& x, int& y);

// Backend side: the user moved the pointer or pressed or released a button.
void mouse_event_move_to(int x, int y);
void mouse_event_move_by(int dx, int dy);
void mouse_event_button(int button, bool down);
int mouse_x();
int mouse_y();

}  // namespace platform
