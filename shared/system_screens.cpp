/*
 * Builds eight fixed text screens in memory and paints them on request. Each build function fills
 * a Layout, a grid of character codes with a parallel grid of attributes, and returns it as packed
 * bytes. The packed function keeps the eight results in one table indexed by SystemScreen, and
 * both the painting routines and system_screen_bytes read from it. The first request for any
 * screen therefore builds them all, and later requests reuse the same bytes.
 */
#include "shared/system_screens.h"

#include <string>
#include <string_view>
#include <vector>

#include "shared/packed_screen.h"

// The system's screens are laid out here cell by cell and packed once, at the
// first use, by the packed-screen encoder; painting them decodes those bytes.

const uint8_t kSystemScreenPalette[20] = {0x14, 0x41, 0x70, 0x07, 0x16, 0x61, 0x08, 0x31, 0x17, 0x13,
                                          0x70, 0x71, 0x74, 0x76, 0x7B, 0x7E, 0x60, 0x61, 0x6E, 0x6F};

namespace {

// Palette indexes the screens use.
constexpr uint8_t kBackground = 1, kBox = 3, kShadow = 7;

struct Frame {
  uint8_t tl, h, tr, v, bl, br;
};
// Line-drawing characters of code page 437, in the member order of Frame.
constexpr Frame kSingle{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr Frame kDouble{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};

// A rectangle of cells being laid out; rows and columns 1-based within it.
struct Layout {
  // Here row and col are the screen position stored in the packed bytes; drawing inside the grid
  // does not use them.
  int row, col, width, height;
  std::vector<uint8_t> chars, attrs;
  Layout(int r, int c, int w, int h, uint8_t attr)
      : row(r), col(c), width(w), height(h), chars(w * h, ' '), attrs(w * h, attr) {}
  // Nothing checks the range: a column past width lands in the next row, and a row past height
  // writes outside the vectors.
  void put(int r, int c, uint8_t ch, uint8_t attr) {
    chars[(r - 1) * width + (c - 1)] = ch;
    attrs[(r - 1) * width + (c - 1)] = attr;
  }
  void text(int r, int c, std::string_view s, uint8_t attr) {
    for (char ch : s) put(r, c++, static_cast<uint8_t>(ch), attr);
  }
  // A frame with its corners at top, left and bottom, right; the inside blank.
  void box(int top, int left, int bottom, int right, const Frame& f, uint8_t attr) {
    // The inside is overwritten with blanks too, so a box has to be drawn before the text that
    // stands in it or on its border.
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) {
        uint8_t ch = ' ';
        const bool edge_r = r == top || r == bottom, edge_c = c == left || c == right;
        if (edge_r && edge_c)
          ch = r == top ? (c == left ? f.tl : f.tr) : (c == left ? f.bl : f.br);
        else if (edge_r)
          ch = f.h;
        else if (edge_c)
          ch = f.v;
        put(r, c, ch, attr);
      }
  }
  void shade(int top, int left, int bottom, int right, uint8_t attr) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) put(r, c, ' ', attr);
  }
  // With the palette, attrs hold 1-based indexes into it: kBox, 3, selects 0x70. Without it, they
  // are screen attributes such as 0x07.
  std::vector<uint8_t> pack(bool palette) const {
    return encode_packed_screen(row, col, width, height, palette ? kSystemScreenPalette : nullptr, chars, attrs);
  }
};

std::vector<uint8_t> build_alt_help() {
  Layout l(1, 3, 29, 16, kBox);
  l.box(1, 1, 16, 29, kSingle, kBox);
  auto number = [](int n) { return std::string{char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)}; };
  for (int r = 2; r <= 15; ++r) {
    // Three columns of 14 consecutive codes: 127 to 140, 141 to 154 and 155 to 168.
    const int codes[3] = {125 + r, 139 + r, 153 + r};
    const int cols[3] = {3, 13, 23};
    for (int k = 0; k < 3; ++k) {
      l.put(r, cols[k], static_cast<uint8_t>(codes[k]), kBox);
      l.text(r, cols[k] + 2, number(codes[k]), kBox);
    }
  }
  l.text(16, 2, "Hold Alt, type on numberpad", kBox);
  return l.pack(true);
}

// The report menu and the box chart menu: a 30 x 10 frame from row `top`,
// columns 25-54, with its painted shadow.
std::vector<uint8_t> build_menu_frame(int top) {
  Layout l(1, 1, 80, 25, kBackground);
  l.box(top, 25, top + 9, 54, kSingle, kBox);
  // The shadow lies one row down and two columns right of the frame. For top 5 the frame fills
  // rows 5 to 14, and the shadow columns 55-56 of rows 6 to 14 and row 15 from column 27.
  l.shade(top + 1, 55, top + 9, 56, kShadow);
  l.shade(top + 10, 27, top + 10, 56, kShadow);
  return l.pack(true);
}

std::vector<uint8_t> build_util_menu() {
  Layout l(1, 1, 80, 25, kBackground);
  l.box(3, 26, 19, 57, kDouble, kBox);
  l.shade(4, 58, 19, 59, kShadow);
  l.shade(20, 28, 20, 59, kShadow);
  return l.pack(true);
}

std::vector<uint8_t> build_title() {
  Layout l(1, 1, 80, 25, 0x07);
  l.box(9, 28, 12, 51, kSingle, 0x07);
  l.text(10, 32, "Rootline Records", 0x07);
  l.text(11, 34, "Version  5.1", 0x07);
  return l.pack(false);
}

std::vector<uint8_t> build_color() {
  Layout l(1, 1, 80, 25, 0x07);
  for (int n = 0; n <= 15; ++n) {
    // Colours 0 to 7 and 8 to 15 stand side by side in rows 3 to 10. Colour 12 comes to row 7,
    // with its label in columns 57-58, "=" in 59 and blocks in 60 to 63.
    const int r = n <= 7 ? n + 3 : n - 5;
    const int blocks = n <= 7 ? 50 : 60;
    if (n <= 9)
      l.put(r, blocks - 2, static_cast<uint8_t>('0' + n), 0x07);
    else
      l.text(r, blocks - 3, std::string{'1', char('0' + n - 10)}, 0x07);
    l.put(r, blocks - 1, '=', 0x07);
    // A full block shows only the foreground, so the colour number itself serves as the attribute.
    for (int c = blocks; c < blocks + 4; ++c) l.put(r, c, 0xDB, static_cast<uint8_t>(n));
  }
  return l.pack(false);
}

std::vector<uint8_t> build_pick_list() {
  Layout l(9, 19, 43, 12, kBox);
  l.box(1, 1, 12, 43, kSingle, kBox);
  return l.pack(true);
}

std::vector<uint8_t> build_source_frame() {
  Layout l(1, 1, 80, 9, kBox);
  l.box(1, 1, 9, 80, kSingle, kBox);
  // The tee pieces replace the frame's side characters, so this divider must follow the box. It
  // leaves rows 2 to 5 above and 7 to 8 below.
  l.put(6, 1, 0xC3, kBox);
  for (int c = 2; c <= 79; ++c) l.put(6, c, 0xC4, kBox);
  l.put(6, 80, 0xB4, kBox);
  return l.pack(true);
}

const std::vector<uint8_t>& packed(SystemScreen which) {
  // The order must match the SystemScreen enumerators, whose values are the indexes. The two menu
  // frames differ only in their top row, 5 and 8.
  static const std::vector<uint8_t> screens[] = {
      build_alt_help(), build_menu_frame(5), build_menu_frame(8), build_util_menu(),
      build_title(),    build_color(),       build_pick_list(),   build_source_frame()};
  return screens[static_cast<int>(which)];
}

void paint(SystemScreen which, int row, int col) { PAINTSCREEN(packed(which), row, col); }

}  // namespace

// The span points into the static table, so it stays valid after the call.
std::span<const uint8_t> system_screen_bytes(SystemScreen which) { return packed(which); }

void ALTHELPSCREEN(int row, int col) { paint(SystemScreen::kAltHelp, row, col); }
void MENUFRAMESCREEN(int row, int col) { paint(SystemScreen::kMenuFrame, row, col); }
void CHARTMENUSCREEN(int row, int col) { paint(SystemScreen::kChartMenu, row, col); }
void UTILMENUSCREEN(int row, int col) { paint(SystemScreen::kUtilMenu, row, col); }
void TITLESCREEN(int row, int col) { paint(SystemScreen::kTitle, row, col); }
void COLORSCREEN(int row, int col) { paint(SystemScreen::kColor, row, col); }
void PICKLISTSCREEN(int row, int col) { paint(SystemScreen::kPickList, row, col); }
void SOURCEFRAMESCREEN(int row, int col) { paint(SystemScreen::kSourceFrame, row, col); }
