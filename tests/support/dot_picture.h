// A picture of what an Epson dot-matrix printer makes of a byte stream, for
// looking at sideways printing: the bit images ESC "K", "L", "Y", "Z" (8
// pins, 1/72 inch apart) and ESC "*" (its 8-pin and 24-pin densities, 24
// pins 1/180 inch apart), the line spacings ESC "3" n (n/216 inch) and
// ESC "2" (1/6 inch), CR, LF and FF; any other printable byte moves the head
// one pica character (1/10 inch) on. Paper is one long strip; a form feed
// goes on to the next 11-inch page. Written as a PNG (1 bit a pixel,
// uncompressed deflate blocks, so that no library is needed).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct DotPicture {
  int width = 0, height = 0;  // pixels
  std::vector<uint8_t> dots;  // width x height, 1 where ink is
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dots[static_cast<size_t>(y) * width + x] != 0;
  }
  int ink() const;  // pixels with ink
};

// The stream on paper `paper_inches` wide, `dpi` pixels to the inch both
// ways; the picture is as long as the printing went, plus a quarter inch.
DotPicture render_dot_stream(std::string_view stream, double dpi = 144, double paper_inches = 8.5);

// The picture as a PNG file's bytes (ink black on white).
std::string png_bytes(const DotPicture& picture);

// Checksums of the PNG format (CRC-32 of its chunks, Adler-32 of zlib).
uint32_t crc32(std::string_view bytes);
uint32_t adler32(std::string_view bytes);

}  // namespace test_support
