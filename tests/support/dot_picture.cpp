/*
 * Turns a printer byte stream into dots measured in inches, then into pixels, then into PNG bytes.
 * The parser tracks a head position and a line spacing and only collects dots; pixels are set in a
 * second pass, because the picture's height is known only after the last byte. The PNG writer
 * packs the finished pixels into stored zlib blocks and chunks, with the two checksum functions at
 * the end supplying the check values.
 */
#include "tests/support/dot_picture.h"

#include <algorithm>
#include <cmath>

namespace test_support {
namespace {

struct Dot {
  double x, y;  // inches
  double size;  // inches
};

// Horizontal dots to the inch and pins of ESC "*" m (the ESC/P command
// reference): 8-pin 0-7, 24-pin 32-40.
bool star_density(int m, double& dpi, int& pins) {
  static const double k8[] = {60, 120, 120, 240, 80, 72, 90};
  if (m >= 0 && m <= 6) {
    dpi = k8[m], pins = 8;
    return true;
  }
  switch (m) {
    case 32: dpi = 60, pins = 24; return true;
    case 33: dpi = 120, pins = 24; return true;
    case 38: dpi = 90, pins = 24; return true;
    case 39: dpi = 180, pins = 24; return true;
    case 40: dpi = 360, pins = 24; return true;
    default: return false;
  }
}

// Most significant byte first, the order PNG uses for its lengths, sizes and checksums.
void put_u32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data. The type must have
// four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
  put_u32(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  put_u32(png, crc32(body));
}

}  // namespace

int DotPicture::ink() const { return static_cast<int>(std::count(dots.begin(), dots.end(), uint8_t{1})); }

DotPicture render_dot_stream(std::string_view stream, double dpi, double paper_inches) {
  constexpr double kPageInches = 11;
  std::vector<Dot> dots;
  double x = 0, y = 0, spacing = 1.0 / 6, bottom = 0;
  size_t i = 0;
  // Reading past the end gives 0, so an escape sequence cut off at the end of the stream stays
  // within bounds.
  auto byte = [&](size_t at) { return at < stream.size() ? static_cast<uint8_t>(stream[at]) : uint8_t{0}; };
  while (i < stream.size()) {
    const uint8_t c = byte(i++);
    if (c == 13) {
      x = 0;
    } else if (c == 10) {
      // A line feed keeps the column; only CR and FF take the head back to the left edge.
      y += spacing;
    } else if (c == 12) {
      // Goes to the next page even from an exact page top: y = 3 gives 11, and y = 11 gives 22.
      y = (std::floor(y / kPageInches) + 1) * kPageInches;
      x = 0;
    } else if (c == 27) {
      const uint8_t cmd = byte(i++);
      double column_dpi = 0;
      int pins = 8;
      if (cmd == '3') {
        spacing = byte(i++) / 216.0;
      } else if (cmd == '2') {
        spacing = 1.0 / 6;
      } else if (cmd == 'K' || cmd == 'L' || cmd == 'Y' || cmd == 'Z') {
        column_dpi = cmd == 'K' ? 60 : cmd == 'Z' ? 240 : 120;
      } else if (cmd == '*') {
        if (!star_density(byte(i++), column_dpi, pins)) column_dpi = 0;
      }
      if (column_dpi > 0) {
        // The column count comes low byte first: bytes 44 and 1 make 44 + 256 = 300 columns, 5
        // inches at 60 to the inch.
        const int columns = byte(i) + 256 * byte(i + 1);
        i += 2;
        const int bytes_per_column = pins / 8;
        const double pitch = pins == 8 ? 1.0 / 72 : 1.0 / 180;
        for (int col = 0; col < columns; ++col) {
          for (int b = 0; b < bytes_per_column; ++b) {
            const uint8_t v = byte(i++);
            // The top bit is the uppermost pin, and byte b of a column covers pins 8b to 8b + 7.
            for (int bit = 0; bit < 8; ++bit)
              if (v >> (7 - bit) & 1) dots.push_back({x, y + (8 * b + bit) * pitch, pitch});
          }
          x += 1 / column_dpi;
        }
      }
    } else if (c >= 32) {
      x += 0.1;
    }
    // A third of an inch below the head line exceeds both pin heights (8/72 and 24/180 inch), so
    // the last row of dots fits.
    bottom = std::max(bottom, y + 24.0 / 72);
  }
  DotPicture p;
  p.width = static_cast<int>(std::lround(paper_inches * dpi));
  p.height = static_cast<int>(std::lround((bottom + 0.25) * dpi));
  p.dots.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
  for (const Dot& d : dots) {
    // A dot on a pixel edge belongs to the pixel after it, whatever the
    // rounding of the fractions of an inch.
    const int x0 = static_cast<int>(std::floor(d.x * dpi + 1e-6)), y0 = static_cast<int>(std::floor(d.y * dpi + 1e-6));
    // At 144 pixels to the inch an 8-pin dot is 2 pixels wide; a 24-pin dot, 0.8, rounds to 1. The
    // minimum of 1 keeps dots visible at low resolutions.
    const int n = std::max(1, static_cast<int>(std::lround(d.size * dpi)));
    for (int py = y0; py < y0 + n && py < p.height; ++py)
      for (int px = x0; px < x0 + n && px < p.width; ++px) p.dots[static_cast<size_t>(py) * p.width + px] = 1;
  }
  return p;
}

std::string png_bytes(const DotPicture& picture) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put_u32(header, static_cast<uint32_t>(picture.width));
  put_u32(header, static_cast<uint32_t>(picture.height));
  // A list of values, since a string literal would end at its first zero byte.
  header += std::string{1, 0, 0, 0, 0};  // bit depth 1, grey, deflate, no filter choice, no interlace
  chunk(png, "IHDR", header);
  // Each row: filter type 0 and the pixels, 8 to a byte, 1 white.
  std::string raw;
  // Rounded up to whole bytes. Padding bits past the width come out white, because at() is false
  // outside the picture.
  const int row_bytes = (picture.width + 7) / 8;
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';
    for (int b = 0; b < row_bytes; ++b) {
      uint8_t v = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (!picture.at(8 * b + bit, y)) v |= static_cast<uint8_t>(0x80 >> bit);
      raw += static_cast<char>(v);
    }
  }
  // zlib: a header, stored blocks of at most 65535 bytes, Adler-32.
  std::string z = "\x78\x01";
  // The test for at == 0 gives an empty picture its one final block, which zlib data needs.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    // The length and its complement go low byte first, unlike the Adler-32 after the blocks.
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    if (last) break;
  }
  put_u32(z, adler32(raw));
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

uint32_t crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) {
    c ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// For the single letter "a" (97) both sums are 98, giving 0x00620062; no bytes at all give 1.
uint32_t adler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (char ch : bytes) {
    a = (a + static_cast<uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

}  // namespace test_support
