// Packed screens and the screen painter.
//
// A packed screen is a rectangle of text cells, run-length packed, that the
// painter writes straight into text video memory in one call:
//
//   byte 0  row of the top-left corner (1-25), used when the caller gives 0
//   byte 1  column of the top-left corner (1-80), used when the caller gives 0
//   byte 2  width w, byte 3 height h
//   byte 4  palette flag: 0 = attribute bytes are attributes; otherwise they
//           are palette indexes 1-20 and 20 palette bytes follow
//   then    the character plane (w x h bytes), then the attribute plane
//
// Each plane is a method byte, a little-endian count word and count bytes:
//   method 0   the bytes themselves
//   method 1   a byte below 80h is one cell; a byte of 80h or more is followed
//              by a count n and stands for n cells of (byte AND 7Fh)
//   method 2+  the first data word is the escape. High byte 0: a data byte
//              equal to the low byte is followed by n and a value (n cells);
//              high byte not 0: the two escape bytes (low, high) followed by n
//              and a value mark a run. The count includes the escape word.
//
// Video memory is the platform's pages: segment B800h is page 0, B900h page 1,
// BA00h page 2, BB00h page 3; the monochrome segment B000h is page 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr int kPaletteSize = 20;
constexpr int kPainterWorkCells = 2452;  // the painter's work area: 4,904 bytes

// The painter's state (one per program).
struct PainterState {
  bool setup_known = false;   // the video set-up has been made
  int video_segment = 0;      // where painting goes
  int given_segment = 0;      // segment named by SCREENINIT (0: the detected one)
  int retrace_port = -1;      // status port when writes wait for retrace; 0 none; -1 not yet known
  int rows = 25;
  int columns = 80;
  uint8_t user_palette[kPaletteSize + 1] = {};  // [1] to [20]
  bool use_user_palette = false;
  bool shadow_on = false;
  uint8_t shadow_char = 0;
  uint8_t shadow_attr = 0;
  int shadow_width = 2;
  bool ega = false;           // an EGA or VGA adapter answered
  // SAVESCREEN and RESTORESCREEN make a set-up of their own, once.
  bool save_setup_known = false;
  int save_segment = 0;
  int save_port = 0;
};
PainterState& painter_state();
void painter_reset();  // back to the state at program start

// The video set-up (made when not yet known) and the page a segment stands
// for (-1 for a segment that is not video memory of this platform).
const PainterState& video_setup();
int segment_page(int segment);

// A packed screen decoded: characters at the even bytes, attributes (or
// palette indexes) at the odd bytes, w x h cells row by row.
struct DecodedScreen {
  int row = 0, col = 0, width = 0, height = 0;
  bool has_palette = false;
  uint8_t palette[kPaletteSize + 1] = {};  // [1] to [20]
  std::vector<uint8_t> cells;
};
// Decodes one plane into `out` (w x h entries). Refused (nullopt): a count
// or run past the data, a plane that gives more or fewer than `cells` cells.
// On success returns the number of bytes the plane took (method, count, data).
std::optional<size_t> decode_plane(std::span<const uint8_t> data, size_t cells, std::vector<uint8_t>& out);
// Decodes a whole packed screen; refused: a short header, a plane refused
// above, more cells than the work area holds, a palette index of 0 or above 20.
std::optional<DecodedScreen> decode_packed_screen(std::span<const uint8_t> packed);

// Packs a screen (the encoder used for the system's own screens): the
// smallest of methods 0, 1 and 2 for each plane. `palette` null = no palette.
std::vector<uint8_t> encode_packed_screen(int row, int col, int width, int height, const uint8_t* palette,
                                          std::span<const uint8_t> chars, std::span<const uint8_t> attrs);

// Paints a packed screen with its top-left corner at row, col (0: the stored
// one). Returns false, writing nothing, for a packed screen that is refused.
// Cells that fall outside the 25 x 80 screen are not written (clipped).
bool PAINTSCREEN(std::span<const uint8_t> packed, int row, int col);

void SCREENINIT(int seg);
// pal[1] to pal[20] (element 0 unused); the low bytes become the user palette.
void SETPALETTE(std::span<const int16_t> pal);
void USEPALETTE();
void OWNPALETTE();
void SHADOWON(int ch, int attr);
void SHADOWOFF();
void SNOWCHECKON();
void MACHINEINFO(int16_t& speed, int16_t& vseg, int16_t& port);

// The whole screen to and from a caller's buffer: bytes / 2 words between
// the start of video memory (page 0) and buffer. Counts beyond one page
// (4000 bytes) are cut to the page; 0 or less copies nothing.
void SAVESCREEN(char* buffer, int bytes);
void RESTORESCREEN(const char* buffer, int bytes);
