// The state of one box chart: the settings the questions give, the tables of
// the descendants walk, the outline, the canvas of the section being drawn
// and the state of its output. One Chart is made for each run of BOXCHART
// and released at its end.
#pragma once
#include <cstdint>
#include <string>

#include "boxchart/cell_grid.h"

namespace box {

// Limits of a chart.
constexpr int kOutlineRows = 504;   // outline rows 1-504 (row 0 unused)
constexpr int kOutlineWidth = 84;   // 7 outline columns for each of 12 levels
constexpr int kRowLimit = 501;      // outline rows the walk may fill
constexpr int kBoxColumnLimit = 500;
constexpr int kCanvasRows = 119;
constexpr int kCanvasWidth = 540;
constexpr int kOwnFamilies = 8;
constexpr int kFamilyChildren = 24;
constexpr int kSlots = 30;          // children of one person over all families
constexpr int kKidLevels = 21;
constexpr int kMarkLimit = 980;     // later-marriage marks
constexpr int kMaxGenerations = 12;
constexpr int kPicksPerGeneration = 10;

// The line and shadow characters of code page 437, by their Unicode names.
namespace cp437 {
constexpr uint8_t kHorizontal = 196;       // ─
constexpr uint8_t kVertical = 179;         // │
constexpr uint8_t kDownRight = 218;        // ┌
constexpr uint8_t kDownLeft = 191;         // ┐
constexpr uint8_t kUpRight = 192;          // └
constexpr uint8_t kUpLeft = 217;           // ┘
constexpr uint8_t kVerticalRight = 195;    // ├
constexpr uint8_t kVerticalLeft = 180;     // ┤
constexpr uint8_t kDownHorizontal = 194;   // ┬
constexpr uint8_t kUpHorizontal = 193;     // ┴
constexpr uint8_t kCross = 197;            // ┼
constexpr uint8_t kFullBlock = 219;        // █
constexpr uint8_t kLowerHalfBlock = 220;   // ▄
constexpr uint8_t kRightHalfBlock = 222;   // ▐

// n times the character (none for n below 1).
inline std::string run(uint8_t ch, int n = 1) {
  return n > 0 ? std::string(static_cast<size_t>(n), static_cast<char>(ch)) : std::string();
}
}  // namespace cp437

// The texts the box contents put before dates and names, made once a chart.
struct ContentTexts {
  std::string birth_prefix, death_prefix, marriage_prefix, christening_prefix;
  std::string CASEPAIRS;
};

struct Chart {
  // Every slot of KIDS starts as the empty link (four NUL bytes).
  Chart() {
    for (auto& level : KIDS)
      for (std::string& slot : level) slot.assign(4, '\0');
  }

  // ---- Settings (the chart questions).
  int32_t ROOTNO = 0;
  int16_t BOXSTYLE = 0;      // 1 small box, 2 large box with places
  int16_t BOXWIDTH = 0;      // characters per box column, even, 18-60
  int16_t CASEMODE = 0;      // 0, 1, 3, 4 or 5
  int16_t MARRMARKS = 0;
  int16_t CHRDATE = 0;
  std::string CHRPREFIX;
  int16_t SHOWNUMBERS = 0;
  int16_t GENERATIONS = 0;   // 2-12
  int16_t PICKED[kMaxGenerations + 1] = {};                      // [generation]
  int32_t PICK[kMaxGenerations + 1][kPicksPerGeneration + 2] = {};  // [generation][entry 1-11]
  int16_t SIDEWAYS = 0;
  int16_t PASSROWS = 0;      // canvas rows of the first sideways pass
  std::string LINESOK;       // word 63, word 64, or empty (no line test)
  int16_t SHADOW = 0;
  std::string BOXTOP, BOXMID, BOXBOTTOM;  // BOXWIDTH characters each
  std::string DEATHPAIR;
  int16_t SECTIONBOXES = 0;  // box columns per section
  int16_t PAGEWIDTH = 0;     // characters per strip
  ContentTexts texts;

  // ---- The descendants walk. KIDS holds 4-byte record codes.
  std::string KIDS[kKidLevels + 1][kSlots + 1];
  int16_t KIDMAR[kKidLevels + 1][kSlots + 1] = {};
  int16_t SLOT[26] = {};
  int16_t MORE[kKidLevels + 1] = {};
  CellGrid OUTLINE{kOutlineRows, kOutlineWidth};
  int16_t OUTROW = 1;
  int16_t LEVEL = 1;
  int16_t MAXLEVEL = 2;
  int32_t DUPMARK[kMarkLimit + 1][3] = {};  // [entry][1 person, 2 family]
  int16_t MARKCOUNT = 1;                     // the next free entry
  bool walk_stopped = false;                 // the walk ended at the row limit

  // ---- The layout.
  int16_t CHARTROWS = 0;

  // ---- The canvas of the section being drawn.
  CellGrid CANVAS{kCanvasRows, kCanvasWidth};
  int16_t CANVASROWS = 0;
  int16_t SECTIONNO = 1;
  int16_t SECTIONSTART = 0, SECTIONEND = 0;
  int16_t SECTIONCHARS = 0;

  // ---- Text output.
  int16_t PAGELINES = 0;
  int16_t LASERUSED = 0;
  std::string LPI;
  int16_t WIDTHCHOICE = 0;
  int16_t page_counter = 0;   // strips printed over the whole chart
  bool sideways_printing = false;  // set while sideways printing is under way

  // The number of sections with the present section size.
  int sections() const { return (CHARTROWS + SECTIONBOXES - 1) / SECTIONBOXES; }
  bool more_than_one_section() const { return SECTIONBOXES < CHARTROWS; }
};

}  // namespace box
