#include "gedcom/ged_charset.h"

#include <cctype>

#include "platform/cp437.h"

namespace {

// ANSEL diacritic + letter -> code page 437. The first 30 pairs are the
// importer's table; y with umlaut (98h) is the one further letter that code
// page 437 has for these diacritics.
struct AnselPair {
  uint8_t mark;
  char letter;
  uint8_t cp437;
};
constexpr AnselPair kAnselPairs[] = {
    {0xE8, 'a', 0x84}, {0xE8, 'A', 0x8E}, {0xE8, 'e', 0x89}, {0xE8, 'u', 0x81},
    {0xE8, 'i', 0x8B}, {0xE8, 'o', 0x94}, {0xE8, 'O', 0x99}, {0xE8, 'U', 0x9A},
    {0xEA, 'a', 0x86}, {0xEA, 'A', 0x8F},
    {0xE2, 'e', 0x82}, {0xE2, 'E', 0x90}, {0xE2, 'a', 0xA0}, {0xE2, 'i', 0xA1},
    {0xE2, 'o', 0xA2}, {0xE2, 'u', 0xA3},
    {0xE1, 'a', 0x85}, {0xE1, 'e', 0x8A}, {0xE1, 'i', 0x8D}, {0xE1, 'o', 0x95},
    {0xE1, 'u', 0x97},
    {0xE3, 'a', 0x83}, {0xE3, 'e', 0x88}, {0xE3, 'i', 0x8C}, {0xE3, 'o', 0x93},
    {0xE3, 'u', 0x96},
    {0xE4, 'n', 0xA4}, {0xE4, 'N', 0xA5},
    {0xF0, 'C', 0x80}, {0xF0, 'c', 0x87},
    {0xE8, 'y', 0x98},
};

int ansel_pair(uint8_t mark, unsigned char letter) {
  for (const AnselPair& p : kAnselPairs)
    if (p.mark == mark && static_cast<unsigned char>(p.letter) == letter) return p.cp437;
  return -1;
}

bool is_ansel_mark(uint8_t b) { return b >= 0xE0 && b <= 0xFE; }

// The ANSEL spacing characters A1h-CFh as Unicode (0 = not an ANSEL
// character: the byte is kept as it stands).
char32_t ansel_special(uint8_t b) {
  switch (b) {
    case 0xA1: return 0x0141;  // L with stroke
    case 0xA2: return 0x00D8;  // O with stroke
    case 0xA3: return 0x0110;  // D with stroke
    case 0xA4: return 0x00DE;  // thorn
    case 0xA5: return 0x00C6;  // AE
    case 0xA6: return 0x0152;  // OE
    case 0xA7: return 0x02B9;  // soft sign
    case 0xA8: return 0x00B7;  // middle dot
    case 0xA9: return 0x266D;  // flat
    case 0xAA: return 0x00AE;  // registered
    case 0xAB: return 0x00B1;  // plus-minus
    case 0xAC: return 0x01A0;  // O with horn
    case 0xAD: return 0x01AF;  // U with horn
    case 0xAE: return 0x02BC;  // alif
    case 0xB0: return 0x02BB;  // ayn
    case 0xB1: return 0x0142;  // l with stroke
    case 0xB2: return 0x00F8;  // o with stroke
    case 0xB3: return 0x0111;  // d with stroke
    case 0xB4: return 0x00FE;  // thorn
    case 0xB5: return 0x00E6;  // ae
    case 0xB6: return 0x0153;  // oe
    case 0xB7: return 0x02BA;  // hard sign
    case 0xB8: return 0x0131;  // dotless i
    case 0xB9: return 0x00A3;  // pound
    case 0xBA: return 0x00F0;  // eth
    case 0xBC: return 0x01A1;  // o with horn
    case 0xBD: return 0x01B0;  // u with horn
    case 0xC0: return 0x00B0;  // degree
    case 0xC1: return 0x2113;  // script l
    case 0xC2: return 0x2117;  // sound recording copyright
    case 0xC3: return 0x00A9;  // copyright
    case 0xC4: return 0x266F;  // sharp
    case 0xC5: return 0x00BF;  // inverted question mark
    case 0xC6: return 0x00A1;  // inverted exclamation mark
    case 0xC7: return 0x00DF;  // sharp s
    case 0xC8: return 0x20AC;  // euro
    case 0xCF: return 0x00DF;  // sharp s (GEDCOM's ANSEL)
    default: return 0;
  }
}

// Base letters of U+00C0-U+017F for characters code page 437 lacks ("?": none).
constexpr char kLatinBase[] =
    "AAAAAA?CEEEEIIII" "DNOOOOO?OUUUUY??" "aaaaaa?ceeeeiiii" "dnooooo?ouuuuy?y"
    "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "Ii??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo" "Oo??RrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs";
static_assert(sizeof(kLatinBase) == 0x180 - 0xC0 + 1);

// Windows-1252 80h-9Fh (0: undefined).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A combining mark of Unicode as the ANSEL diacritic of the pair table.
uint8_t combining_as_ansel(char32_t ch) {
  switch (ch) {
    case 0x0300: return 0xE1;
    case 0x0301: return 0xE2;
    case 0x0302: return 0xE3;
    case 0x0303: return 0xE4;
    case 0x0308: return 0xE8;
    case 0x030A: return 0xEA;
    case 0x0327: return 0xF0;
    default: return 0;
  }
}

bool is_combining(char32_t ch) {
  return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) ||
         (ch >= 0x1DC0 && ch <= 0x1DFF) || (ch >= 0x20D0 && ch <= 0x20FF) ||
         (ch >= 0xFE20 && ch <= 0xFE2F);
}

// The number of bytes below 80h (ASCII, the same in every character set
// read here) from `from` on: taken as they stand, all at once.
size_t ascii_run(std::string_view bytes, size_t from) {
  size_t end = from;
  while (end < bytes.size() && static_cast<uint8_t>(bytes[end]) < 0x80) ++end;
  return end - from;
}

// Unicode characters into code page 437, a combining mark that follows a
// letter folded into it where code page 437 has the result.
class Cp437Text {
 public:
  explicit Cp437Text(size_t expected) { out_.reserve(expected); }

  // ASCII characters (below 80h), as they stand.
  void ascii(std::string_view run) {
    out_.append(run);
    last_base_ = static_cast<unsigned char>(run.back());
  }

  void put(char32_t ch) {
    if (ch == 0xFEFF) return;  // byte-order mark / zero-width no-break space
    if (is_combining(ch)) {
      uint8_t mark = combining_as_ansel(ch);
      if (mark != 0 && last_base_ != 0 && last_base_ < 0x80) {
        int made = ansel_pair(mark, static_cast<unsigned char>(last_base_));
        if (made >= 0) {
          out_.back() = static_cast<char>(made);
          last_base_ = 0;
        }
      }
      return;  // other marks: the letter stays unaccented
    }
    out_ += unicode_char_to_cp437(ch);
    last_base_ = ch;
  }

  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  char32_t last_base_ = 0;  // the letter just written, for a combining mark after it
};

std::string upper_trimmed(std::string_view v) {
  std::string s;
  for (char c : v)
    if (c != ' ' && c != '\t') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

char unicode_char_to_cp437(char32_t ch) {
  int b = platform::unicode_to_cp437(ch);
  if (b >= 0) return static_cast<char>(b);
  if (ch >= 0xC0 && ch < 0x180) return kLatinBase[ch - 0xC0];
  return '?';
}

GedCharset charset_from_name(std::string_view value) {
  std::string v = upper_trimmed(value);  // "IBM PC" -> "IBMPC"
  if (v == "ANSEL") return GedCharset::kAnsel;
  if (v == "UTF-8" || v == "UTF8") return GedCharset::kUtf8;
  if (v == "ANSI") return GedCharset::kCp1252;
  return GedCharset::kRaw;  // IBMPC, ASCII, and what we do not know
}

std::string ansel_to_cp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const size_t plain = ascii_run(bytes, i);
    if (plain > 0) {
      out.append(bytes.substr(i, plain));
      i += plain;
      continue;
    }
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (is_ansel_mark(b)) {
      // One or more diacritics stand before the letter they belong to.
      size_t j = i;
      while (j < n && is_ansel_mark(static_cast<uint8_t>(bytes[j]))) ++j;
      if (j == n) break;  // diacritics without a letter: dropped
      unsigned char letter = static_cast<unsigned char>(bytes[j]);
      int made = -1;
      for (size_t k = j; k > i && made < 0; --k)
        made = ansel_pair(static_cast<uint8_t>(bytes[k - 1]), letter);
      if (made >= 0) {
        out += static_cast<char>(made);
        i = j + 1;
      } else {
        i = j;  // the letter alone, decoded on its own next
      }
      continue;
    }
    char32_t special = ansel_special(b);
    if (special != 0)
      out += unicode_char_to_cp437(special);
    else
      out += static_cast<char>(b);  // not an ANSEL character: kept as it stands
    ++i;
  }
  return out;
}

std::string unicode_to_cp437_text(const std::u32string& text) {
  Cp437Text out(text.size());
  for (char32_t ch : text) out.put(ch);
  return out.take();
}

std::string decode_line(std::string_view bytes, GedCharset charset) {
  switch (charset) {
    case GedCharset::kRaw:
      return std::string(bytes);
    case GedCharset::kAnsel:
      return ansel_to_cp437(bytes);
    case GedCharset::kCp1252: {
      std::string out;
      out.reserve(bytes.size());
      for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t plain = ascii_run(bytes, i);
        if (plain > 0) {
          out.append(bytes.substr(i, plain));
          i += plain - 1;
          continue;
        }
        uint8_t b = static_cast<uint8_t>(bytes[i]);
        if (b < 0xA0) {
          char32_t u = kCp1252High[b - 0x80];
          out += u == 0 ? '?' : unicode_char_to_cp437(u);
        } else {
          out += unicode_char_to_cp437(b);
        }
      }
      return out;
    }
    case GedCharset::kUtf8: {
      Cp437Text out(bytes.size());
      size_t pos = 0;
      while (pos < bytes.size()) {
        const size_t plain = ascii_run(bytes, pos);
        if (plain > 0) {
          out.ascii(bytes.substr(pos, plain));
          pos += plain;
        } else {
          out.put(platform::next_utf8(bytes, pos));
        }
      }
      return out.take();
    }
    case GedCharset::kUtf16le:
    case GedCharset::kUtf16be:
      break;  // decoded by the reader from code units
  }
  return std::string(bytes);
}

void decode_line(std::string_view bytes, GedCharset charset, std::string& out) {
  if (ascii_run(bytes, 0) == bytes.size())
    out.assign(bytes);
  else
    out = decode_line(bytes, charset);
}
