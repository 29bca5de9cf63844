/*
 * Cuts the work text into lines and writes them with their prefixes, keeping in `printed` how much
 * of the text is used up. Each round, next_break proposes a line and ParagraphPrinter::piece
 * prints it, reporting a smaller advance when a mark ends it early. Spilled text is read back
 * whenever the rest would fit one line, so a line is treated as the last only once the spill file
 * has nothing waiting.
 */
#include "report/paragraph_wrap.h"

#include <algorithm>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "report/work_text.h"

namespace rep {

namespace {

// Remembers across pieces whether the first prefix has been used, so one printer serves exactly
// one paragraph.
class ParagraphPrinter {
 public:
  ParagraphPrinter(const ParagraphLayout& layout, ReportPages& pages) : layout_(layout), pages_(pages) {}

  // Prints a piece of the text; returns how many of its characters were
  // used when a mark ended it before its end (not the last piece), or -1.
  long piece(std::string_view p, bool last);

 private:
  void text_line(std::string_view s) {
    pages_.write((first_ ? layout_.first_prefix : layout_.next_prefix) +
                 raised_footnotes(s, pages_.with_codes()) + sb.REPLINEEND);
    first_ = false;
  }

  const ParagraphLayout& layout_;
  ReportPages& pages_;
  bool first_ = true;
};

long ParagraphPrinter::piece(std::string_view p, bool last) {
  const size_t line_break = p.find(kLineBreakMark);
  const size_t paragraph_break = p.find(kParagraphBreakMark);
  // npos is the largest size_t, so the minimum is the earlier mark present, and npos only when
  // both are missing.
  const size_t mark = std::min(line_break, paragraph_break);
  if (mark == std::string_view::npos) {
    text_line(p);
    return -1;
  }
  if (mark >= static_cast<size_t>(layout_.shortest_text_before_mark)) text_line(p.substr(0, mark));
  size_t after = mark + 1;
  if (mark == paragraph_break) {
    pages_.write(sb.REPLINEEND);
    // The empty line uses up the first prefix, even when the text before the mark was too short to
    // print.
    first_ = false;
    pages_.count();
    if (!last) return static_cast<long>(mark + 2);
    if (!layout_.keep_blank_after_break) ++after;
  } else if (!last) {
    return static_cast<long>(mark + 1);
  }
  // The rest is handled as a last piece again, so further marks are worked off one by one; a mark
  // at the very end still prints a line holding just the prefix.
  piece(text::rtrim(after < p.size() ? p.substr(after) : std::string_view()), true);
  return -1;
}

}  // namespace

LineBreak next_break(std::string_view text, size_t from, int width, int shortest) {
  for (int i = width; i >= shortest; --i) {
    const size_t next = from + static_cast<size_t>(i);
    // The character tested is the one after the line: with width 10, "John Smith was" takes 10
    // characters and advances 11.
    if (next < text.size() && text[next] == ' ') return {static_cast<size_t>(i), static_cast<size_t>(i) + 1};
  }
  return {static_cast<size_t>(width), static_cast<size_t>(width)};
}

std::string superscript_codes(bool on) {
  std::string bytes;
  const int first = on ? 1 : 8;
  for (int i = first; i < first + 7; ++i) bytes += static_cast<char>(sb.SUPCODE[i] & 0xFF);
  return bytes;
}

std::string raised_footnotes(std::string_view line, bool with_codes) {
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t mark = line.find(kFootnoteMark, at);
    if (mark == std::string_view::npos) break;
    out.append(line.substr(at, mark - at));
    const size_t blank = line.find(' ', mark + 1);
    const size_t end = blank == std::string_view::npos ? line.size() : blank;
    if (with_codes) out += superscript_codes(true);
    out.append(line.substr(mark + 1, end - mark - 1));
    if (with_codes) out += superscript_codes(false);
    // The blank is written after the superscript is switched off, also when the number ends the
    // line.
    out += ' ';
    at = blank == std::string_view::npos ? line.size() : blank + 1;
  }
  out.append(line.substr(at));
  return out;
}

void print_paragraph(std::string text, const ParagraphLayout& layout, ReportPages& pages, SpillFile& spill) {
  ParagraphPrinter printer(layout, pages);
  const size_t width = static_cast<size_t>(layout.wrap_width > 0 ? layout.wrap_width : 1);
  auto last_line_done = [&] {
    if (layout.count_last_line) pages.count();
  };
  if (!spill.active() && text.size() <= width) {
    printer.piece(text, true);
    last_line_done();
    return;
  }
  size_t printed = 0;
  // The first test keeps the unsigned subtraction from wrapping round when `printed` is past the
  // end.
  auto fits = [&] { return printed >= text.size() || text.size() - printed <= width; };
  for (;;) {
    const auto [take, advance] = next_break(text, printed, static_cast<int>(width), layout.shortest_break);
    const long used = printer.piece(std::string_view(text).substr(printed, take), false);
    // With a line break at offset 30 of an 80-character piece, only 31 characters are used up, and
    // the text behind the mark is wrapped afresh.
    printed += used >= 0 ? static_cast<size_t>(used) : advance;
    // What is left fits one line: spilled text is read back onto it first.
    while (fits() && spill.active()) spill.top_up(text, printed);
    if (!fits()) {
      pages.count();
      continue;
    }
    const std::string last = text::rtrim(std::string_view(text).substr(std::min(printed, text.size())));
    // Nothing left: the line just printed was the last.
    if (last.empty()) {
      // The line just printed has not been counted yet; counting waits until here because the
      // caller may count the last line itself.
      last_line_done();
      return;
    }
    pages.count();
    printer.piece(last, true);
    last_line_done();
    return;
  }
}

}  // namespace rep
