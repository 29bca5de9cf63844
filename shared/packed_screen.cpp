#include "shared/packed_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/video.h"

namespace {

constexpr int kColourSegment = 0xB800;
constexpr int kMonoSegment = 0xB000;
constexpr int kColourCrtPort = 0x3D4;  // the BIOS CRT controller base of a colour display
constexpr int kMonoCrtPort = 0x3B4;
constexpr int kStatusOffset = 6;       // the status port is the CRT base plus 6

// The CRT controller base port the BIOS keeps at 0040:0063.
int bios_crt_port() { return platform::monochrome_display() ? kMonoCrtPort : kColourCrtPort; }

// Columns of the current video mode (interrupt 10h, function 0Fh): both modes
// of this platform (3 and 7) are 80-column modes.
int bios_columns() { return platform::kCols; }

// The video set-up: rows 25, the mode's columns; a monochrome display paints
// to B000h without waiting; a colour display to B800h, with the status port
// noted when not yet known, and the EGA test (which this platform's VGA
// answers) turning the waiting off again.
void detect(PainterState& s) {
  s.rows = platform::kRows;
  s.columns = bios_columns();
  if (platform::monochrome_display()) {
    s.video_segment = kMonoSegment;
    s.retrace_port = 0;
  } else {
    s.video_segment = kColourSegment;
    if (s.retrace_port < 0) s.retrace_port = bios_crt_port() + kStatusOffset;
    s.ega = true;
    s.retrace_port = 0;
  }
  s.setup_known = true;
}

void ensure_setup(PainterState& s) {
  if (!s.setup_known) detect(s);
}

// Writes one cell. With retrace waiting on, the original waits for a
// horizontal retrace on the status port before each cell so that a CGA shows
// no snow; this platform's video memory has no snow, so the wait is empty.
inline void write_cell(uint8_t* page, int row, int col, uint8_t ch, uint8_t attr) {
  uint8_t* cell = page + ((row - 1) * platform::kCols + (col - 1)) * 2;
  cell[0] = ch;
  cell[1] = attr;
}

inline uint16_t word_at(std::span<const uint8_t> d, size_t i) {
  return static_cast<uint16_t>(d[i] | (d[i + 1] << 8));
}

void put_word(std::vector<uint8_t>& out, size_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Runs of equal bytes: (value, length) with lengths of at most 255.
template <typename F>
void for_each_run(std::span<const uint8_t> bytes, F f) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t j = i + 1;
    while (j < bytes.size() && bytes[j] == bytes[i] && j - i < 255) ++j;
    f(bytes[i], j - i);
    i = j;
  }
}

std::vector<uint8_t> encode_plane(std::span<const uint8_t> bytes) {
  // Method 0.
  std::vector<uint8_t> best{0};
  put_word(best, bytes.size());
  best.insert(best.end(), bytes.begin(), bytes.end());

  // Method 1, when every value is below 80h: runs of 3 or more as value|80h, n.
  if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; })) {
    std::vector<uint8_t> data;
    for_each_run(bytes, [&](uint8_t v, size_t n) {
      if (n >= 3) {
        data.push_back(static_cast<uint8_t>(v | 0x80));
        data.push_back(static_cast<uint8_t>(n));
      } else {
        data.insert(data.end(), n, v);
      }
    });
    if (data.size() + 3 < best.size()) {
      best = {1};
      put_word(best, data.size());
      best.insert(best.end(), data.begin(), data.end());
    }
  }

  // Method 2 with a one-byte escape: a byte value the plane does not use.
  bool used[256] = {};
  for (uint8_t b : bytes) used[b] = true;
  int escape = -1;
  for (int v = 255; v >= 0 && escape < 0; --v)
    if (!used[v]) escape = v;
  if (escape >= 0) {
    std::vector<uint8_t> data{static_cast<uint8_t>(escape), 0};
    for_each_run(bytes, [&](uint8_t v, size_t n) {
      if (n >= 4) {
        data.push_back(static_cast<uint8_t>(escape));
        data.push_back(static_cast<uint8_t>(n));
        data.push_back(v);
      } else {
        data.insert(data.end(), n, v);
      }
    });
    if (data.size() + 3 < best.size()) {
      best = {2};
      put_word(best, data.size());
      best.insert(best.end(), data.begin(), data.end());
    }
  }
  return best;
}

}  // namespace

PainterState& painter_state() {
  static PainterState s;
  return s;
}

void painter_reset() { painter_state() = PainterState{}; }

const PainterState& video_setup() {
  ensure_setup(painter_state());
  return painter_state();
}

int segment_page(int segment) {
  if (segment == kMonoSegment) return 0;
  for (int page = 0; page < platform::kPages; ++page)
    if (segment == kColourSegment + page * 0x100) return page;
  return -1;
}

std::optional<size_t> decode_plane(std::span<const uint8_t> data, size_t cells, std::vector<uint8_t>& out) {
  out.clear();
  if (data.size() < 3) return std::nullopt;
  const uint8_t method = data[0];
  const size_t count = word_at(data, 1);
  if (count > data.size() - 3) return std::nullopt;  // the count runs past the data
  const std::span<const uint8_t> body = data.subspan(3, count);

  auto run = [&](uint8_t value, size_t n) {
    if (out.size() + n > cells) return false;
    out.insert(out.end(), n, value);
    return true;
  };

  if (method == 0) {
    if (count != cells) return std::nullopt;
    out.assign(body.begin(), body.end());
  } else if (method == 1) {
    for (size_t i = 0; i < count;) {
      const uint8_t b = body[i];
      if (b < 0x80) {
        if (!run(b, 1)) return std::nullopt;
        ++i;
      } else {
        if (i + 1 >= count) return std::nullopt;
        if (!run(b & 0x7F, body[i + 1])) return std::nullopt;
        i += 2;
      }
    }
  } else {
    if (count < 2) return std::nullopt;
    const uint8_t esc_lo = body[0], esc_hi = body[1];
    for (size_t i = 2; i < count;) {
      const bool marked = esc_hi == 0 ? body[i] == esc_lo
                                      : (i + 1 < count && body[i] == esc_lo && body[i + 1] == esc_hi);
      if (!marked) {
        if (!run(body[i], 1)) return std::nullopt;
        ++i;
        continue;
      }
      const size_t at = i + (esc_hi == 0 ? 1 : 2);  // the count byte, then the value
      if (at + 1 >= count) return std::nullopt;
      if (!run(body[at + 1], body[at])) return std::nullopt;
      i = at + 2;
    }
  }
  if (out.size() != cells) return std::nullopt;
  return 3 + count;
}

std::optional<DecodedScreen> decode_packed_screen(std::span<const uint8_t> packed) {
  if (packed.size() < 5) return std::nullopt;
  DecodedScreen d;
  d.row = packed[0];
  d.col = packed[1];
  d.width = packed[2];
  d.height = packed[3];
  d.has_palette = packed[4] != 0;
  const size_t cells = static_cast<size_t>(d.width) * d.height;
  if (cells > kPainterWorkCells) return std::nullopt;
  size_t at = 5;
  if (d.has_palette) {
    if (packed.size() < at + kPaletteSize) return std::nullopt;
    std::memcpy(d.palette + 1, packed.data() + at, kPaletteSize);
    at += kPaletteSize;
  }
  std::vector<uint8_t> chars, attrs;
  auto used = decode_plane(packed.subspan(at), cells, chars);
  if (!used) return std::nullopt;
  at += *used;
  if (!decode_plane(packed.subspan(at), cells, attrs)) return std::nullopt;
  if (d.has_palette &&
      std::any_of(attrs.begin(), attrs.end(), [](uint8_t a) { return a == 0 || a > kPaletteSize; }))
    return std::nullopt;
  d.cells.resize(cells * 2);
  for (size_t i = 0; i < cells; ++i) {
    d.cells[2 * i] = chars[i];
    d.cells[2 * i + 1] = attrs[i];
  }
  return d;
}

std::vector<uint8_t> encode_packed_screen(int row, int col, int width, int height, const uint8_t* palette,
                                          std::span<const uint8_t> chars, std::span<const uint8_t> attrs) {
  std::vector<uint8_t> out;
  out.reserve(5 + kPaletteSize + 2 * (3 + chars.size()));
  for (int v : {row, col, width, height, palette ? kPaletteSize : 0}) out.push_back(static_cast<uint8_t>(v));
  if (palette)
    for (int i = 0; i < kPaletteSize; ++i) out.push_back(palette[i]);
  for (auto plane : {chars, attrs}) {
    std::vector<uint8_t> p = encode_plane(plane);
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

bool PAINTSCREEN(std::span<const uint8_t> packed, int row, int col) {
  PainterState& s = painter_state();
  ensure_setup(s);
  std::optional<DecodedScreen> d = decode_packed_screen(packed);
  if (!d) return false;
  const int page_no = segment_page(s.video_segment);
  if (page_no < 0) return false;  // not video memory of this platform
  uint8_t* page = platform::video_page(page_no);

  const int top = row != 0 ? row : d->row;
  const int left = col != 0 ? col : d->col;
  const int bottom = top + d->height - 1;
  const int right = left + d->width - 1;
  const bool shadow = s.shadow_on && bottom < s.rows && right + s.shadow_width <= s.columns;

  if (d->has_palette) {
    const uint8_t* pal = s.use_user_palette ? s.user_palette : d->palette;
    for (size_t i = 1; i < d->cells.size(); i += 2) d->cells[i] = pal[d->cells[i]];
  }

  // Unlike the original, which wrote wherever the box fell, only cells inside
  // the 25 x 80 screen are written: a box placed too low or too far right is
  // cut off instead of overwriting memory beyond the screen.
  auto on_screen = [&](int r, int c) { return r >= 1 && r <= platform::kRows && c >= 1 && c <= platform::kCols; };
  auto put = [&](int r, int c, uint8_t ch, uint8_t attr) {
    if (on_screen(r, c)) write_cell(page, r, c, ch, attr);
  };
  auto put_shadow = [&](int r, int c) {
    if (!on_screen(r, c)) return;
    uint8_t* cell = page + ((r - 1) * platform::kCols + (c - 1)) * 2;
    write_cell(page, r, c, s.shadow_char == 0 ? cell[0] : s.shadow_char, s.shadow_attr);
  };

  for (int y = 0; y < d->height; ++y) {
    const int r = top + y;
    for (int x = 0; x < d->width; ++x) {
      const size_t i = (static_cast<size_t>(y) * d->width + x) * 2;
      put(r, left + x, d->cells[i], d->cells[i + 1]);
    }
    if (shadow && y > 0)
      for (int k = 1; k <= s.shadow_width; ++k) put_shadow(r, right + k);
  }
  if (shadow)
    for (int x = 0; x < d->width; ++x) put_shadow(bottom + 1, left + s.shadow_width + x);
  platform::video_touch();
  return true;
}

void SCREENINIT(int seg) {
  PainterState& s = painter_state();
  s.setup_known = false;
  s.retrace_port = -1;
  detect(s);
  s.given_segment = seg;
  if (seg != 0) {
    s.video_segment = seg;
    if (seg != kColourSegment) s.retrace_port = 0;
  }
}

void SETPALETTE(std::span<const int16_t> pal) {
  PainterState& s = painter_state();
  for (int i = 1; i <= kPaletteSize && i < static_cast<int>(pal.size()); ++i)
    s.user_palette[i] = static_cast<uint8_t>(pal[i] & 0xFF);
}

void USEPALETTE() { painter_state().use_user_palette = true; }
void OWNPALETTE() { painter_state().use_user_palette = false; }

void SHADOWON(int ch, int attr) {
  PainterState& s = painter_state();
  s.shadow_on = true;
  s.shadow_char = static_cast<uint8_t>(ch & 0xFF);
  s.shadow_attr = static_cast<uint8_t>(attr & 0xFF);
}

void SHADOWOFF() {
  PainterState& s = painter_state();
  s.shadow_on = false;
  s.shadow_char = 0;
  s.shadow_attr = 0;
}

// From now on writes wait for retrace on the status port of the display the
// BIOS names, whatever the adapter, until the next video set-up chooses again.
void SNOWCHECKON() { painter_state().retrace_port = bios_crt_port() + kStatusOffset; }

void MACHINEINFO(int16_t& speed, int16_t& vseg, int16_t& port) {
  PainterState& s = painter_state();
  ensure_setup(s);
  // The processor test of the flags register finds a 32-bit processor here.
  int constant = 1000;
  const int waiting_port = std::max(s.retrace_port, 0);
  if (waiting_port != 0) constant /= 4;
  speed = static_cast<int16_t>(constant);
  vseg = static_cast<int16_t>(static_cast<uint16_t>(s.video_segment));
  port = static_cast<int16_t>(waiting_port);
}

namespace {
// SAVESCREEN's own set-up: B000h on a monochrome display, else B800h; it
// waits for retrace only on a colour display without EGA or VGA, which this
// platform never is.
void ensure_save_setup(PainterState& s) {
  if (s.save_setup_known) return;
  s.save_segment = platform::monochrome_display() ? kMonoSegment : kColourSegment;
  s.save_port = 0;
  s.save_setup_known = true;
}

size_t copy_bytes(int bytes) {
  if (bytes <= 0) return 0;
  size_t words = static_cast<size_t>(bytes) / 2;
  return std::min<size_t>(words * 2, platform::kPageBytes);
}
}  // namespace

void SAVESCREEN(char* buffer, int bytes) {
  PainterState& s = painter_state();
  ensure_save_setup(s);
  const size_t n = copy_bytes(bytes);
  if (n == 0 || buffer == nullptr) return;
  std::memcpy(buffer, platform::video_page(segment_page(s.save_segment)), n);
}

void RESTORESCREEN(const char* buffer, int bytes) {
  PainterState& s = painter_state();
  ensure_save_setup(s);
  const size_t n = copy_bytes(bytes);
  if (n == 0 || buffer == nullptr) return;
  std::memcpy(platform::video_page(segment_page(s.save_segment)), buffer, n);
  platform::video_touch();
}
