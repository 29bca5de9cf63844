// The packed screens of the system: each routine paints its screen with its
// top-left corner at row, col (each 0 meaning the stored position).
#pragma once
#include <cstdint>
#include <span>

void ALTHELPSCREEN(int row, int col);      // the field editor's Alt-key help box
void MENUFRAMESCREEN(int row, int col);    // the report menu's frame
void CHARTMENUSCREEN(int row, int col);    // the box chart menu's frame
void UTILMENUSCREEN(int row, int col);     // the utilities main menu's frame
void TITLESCREEN(int row, int col);        // the title box of the programs' start
void COLORSCREEN(int row, int col);        // the option screens' colour chart
void PICKLISTSCREEN(int row, int col);     // the location pick list's frame
void SOURCEFRAMESCREEN(int row, int col);  // the sources utility's frames

// The packed bytes of each screen (as PAINTSCREEN takes them).
enum class SystemScreen { kAltHelp, kMenuFrame, kChartMenu, kUtilMenu, kTitle, kColor, kPickList, kSourceFrame };
std::span<const uint8_t> system_screen_bytes(SystemScreen which);

// The palette that the screens with a palette carry ([0] is index 1).
extern const uint8_t kSystemScreenPalette[20];
