/*
 * Turns the bytes of a file channel into decoded text lines, holding one chunk in memory at a
 * time. A start method must run first: it fixes the character set or picks it from the first
 * bytes. Each call of next then gathers a line from the buffer, which is refilled when used up,
 * swallows the line end, decodes the text and lets a header line change the set for what follows.
 */
#include "gedcom/ged_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {
constexpr int64_t kChunk = 1 << 18;
}

void GedReader::begin(int channel, GedCharset charset, bool fixed) {
  *this = GedReader();
  channel_ = channel;
  length_ = platform::file_length(channel);
  charset_ = charset;
  fixed_ = fixed;
}

void GedReader::start(int channel) {
  begin(channel, GedCharset::kAnsel, false);
  fill();
  // Gives -1 past the end of the buffer, so a file shorter than a mark matches none of the tests
  // below.
  auto b = [&](size_t k) { return k < buf_.size() ? static_cast<uint8_t>(buf_[k]) : -1; };
  if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    charset_ = GedCharset::kUtf8;
    fixed_ = true;
    at_ = 3;
  } else if (b(0) == 0xFF && b(1) == 0xFE) {
    charset_ = GedCharset::kUtf16le;
    fixed_ = true;
    at_ = 2;
  } else if (b(0) == 0xFE && b(1) == 0xFF) {
    charset_ = GedCharset::kUtf16be;
    fixed_ = true;
    at_ = 2;
  } else if (b(0) == '0' && b(1) == 0x00) {  // UTF-16 without its mark
    // at_ stays 0 here, since these two bytes are the first character of the text and not a mark
    // to skip.
    charset_ = GedCharset::kUtf16le;
    fixed_ = true;
  } else if (b(0) == 0x00 && b(1) == '0') {
    charset_ = GedCharset::kUtf16be;
    fixed_ = true;
  }
}

void GedReader::start_raw(int channel) { begin(channel, GedCharset::kRaw, true); }

bool GedReader::fill() {
  if (at_ < buf_.size()) return true;
  // next_pos_ counts from 1, hence the minus 1: in a file of 300000 bytes the first chunk takes
  // 262144 and leaves 37856 for the second.
  int64_t left = length_ - (next_pos_ - 1);
  if (left <= 0) return false;
  buf_.assign(static_cast<size_t>(std::min(left, kChunk)), '\0');
  platform::file_get(channel_, next_pos_, buf_);
  next_pos_ += static_cast<int64_t>(buf_.size());
  at_ = 0;
  return !buf_.empty();
}

int GedReader::get_byte() {
  if (at_ >= buf_.size() && !fill()) return -1;
  return static_cast<uint8_t>(buf_[at_++]);
}

int GedReader::peek_byte() {
  if (at_ >= buf_.size() && !fill()) return -1;
  return static_cast<uint8_t>(buf_[at_]);
}

int GedReader::get_unit() {
  if (charset_ != GedCharset::kUtf16le && charset_ != GedCharset::kUtf16be) return get_byte();
  int a = get_byte();
  if (a < 0) return -1;
  int b = get_byte();
  if (b < 0) return -1;  // an odd last byte is dropped
  return charset_ == GedCharset::kUtf16le ? (a | (b << 8)) : ((a << 8) | b);
}

int GedReader::peek_unit() {
  if (charset_ != GedCharset::kUtf16le && charset_ != GedCharset::kUtf16be) return peek_byte();
  // A code unit may straddle two chunks: look at it by reading and stepping back.
  size_t save_at = at_;
  if (at_ + 1 < buf_.size()) {
    int a = static_cast<uint8_t>(buf_[at_]), b = static_cast<uint8_t>(buf_[at_ + 1]);
    return charset_ == GedCharset::kUtf16le ? (a | (b << 8)) : ((a << 8) | b);
  }
  // Rare: the unit straddles the chunk end. Keep the tail and append the next chunk.
  std::string tail = buf_.substr(save_at);
  // fill reads only when at_ has reached the end of the buffer, and it then overwrites buf_; so
  // the tail is saved first and put back in front afterwards.
  at_ = buf_.size();
  if (!fill()) {
    buf_ = tail;
    at_ = 0;
    return -1;
  }
  buf_ = tail + buf_;
  at_ = 0;
  return peek_unit();
}

bool GedReader::next(std::string& line) {
  const bool wide = charset_ == GedCharset::kUtf16le || charset_ == GedCharset::kUtf16be;
  std::string& raw = raw_;
  std::u16string units;
  raw.clear();
  int u;
  if (!wide) {
    // Bytes: take whole runs up to the line end from the buffer at once.
    if (at_ >= buf_.size() && !fill()) return false;
    for (;;) {
      if (at_ >= buf_.size() && !fill()) {
        u = -1;
        break;
      }
      const char* start = buf_.data() + at_;
      const char* end = buf_.data() + buf_.size();
      // The line ends at the first CR or LF: the LF first, then a CR before it.
      const char* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
      const char* stop = lf != nullptr ? lf : end;
      const char* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<size_t>(stop - start)));
      const char* p = cr != nullptr ? cr : stop;
      // Copied before the next fill overwrites the buffer. at_ moves past the whole run even when
      // the cap cuts the copy, so the next call still starts at a new line.
      if (raw.size() < kMaxLine) raw.append(start, std::min<size_t>(p - start, kMaxLine - raw.size()));
      at_ += static_cast<size_t>(p - start);
      if (p < end) {
        u = static_cast<uint8_t>(buf_[at_++]);
        break;
      }
    }
  } else {
    u = get_unit();
    if (u < 0) return false;
    while (u >= 0 && u != '\r' && u != '\n') {
      if (units.size() < kMaxLine) units += static_cast<char16_t>(u);
      u = get_unit();
    }
  }
  if (u == '\r' && peek_unit() == '\n') get_unit();
  else if (u == '\n' && peek_unit() == '\r') get_unit();
  ++line_number_;

  if (wide) {
    std::u32string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t c = units[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
          units[i + 1] <= 0xDFFF) {
        // The pair D83D DE00, for example, gives 10000 + F400 + 200 = 1F600 (hex); a half without
        // its partner becomes FFFD below.
        c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD;
      }
      text += c;
    }
    line = unicode_to_cp437_text(text);
  } else {
    decode_line(raw, charset_, line);
  }

  if (header_) {
    // The first level 0 line other than "0 HEAD" ends the header, so a "1 CHAR" line after it
    // changes nothing.
    size_t s = line.find_first_not_of(" \t");
    if (s != std::string::npos && line[s] == '0' && line.compare(s, 6, "0 HEAD") != 0)
      header_ = false;
    else if (!fixed_ && s != std::string::npos && line.compare(s, 6, "1 CHAR") == 0)
      charset_ = charset_from_name(line.substr(s + 6));
  }
  return true;
}
