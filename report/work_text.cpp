/*
 * Keeps a paragraph as one blank-filled line addressed by columns from 1, so that later pieces can
 * overwrite earlier characters. Writing goes through put_at, which grows the buffer and raises
 * used_, the limit for at() and trimmed_length(). end_sentence corrects the punctuation just
 * behind pos, so it relies on the spacing that piece and put_footnote_mark leave there.
 */
#include "report/work_text.h"

#include <algorithm>
#include <string>

#include "platform/console.h"

namespace rep {

void WorkText::reset() {
  text_.assign(kSize, ' ');
  used_ = 0;
  pos = 1;
}

void WorkText::put_at(int col, std::string_view s) {
  if (col < 1 || s.empty()) return;
  const size_t from = static_cast<size_t>(col - 1);
  // At least doubles the buffer: a write ending at column 5001 takes 5000 to 10000.
  if (from + s.size() > text_.size()) text_.resize(std::max(from + s.size(), text_.size() * 2), ' ');
  text_.replace(from, s.size(), s);
  used_ = std::max(used_, col - 1 + static_cast<int>(s.size()));
}

void WorkText::put(std::string_view s, int advance) {
  put_at(pos, s);
  pos += advance;
}

void WorkText::put_then_trimmed(std::string_view s, int gap) {
  put_at(pos, s);
  pos = trimmed_length() + gap;
}

void WorkText::piece(std::string_view s) {
  put_at(pos, std::string(s) + ",");
  pos += static_cast<int>(s.size()) + 2;
}

// After piece("Ann") at column 1, pos is 6: the mark goes to 5, a one-digit number to 6, and pos
// becomes 8.
void WorkText::put_footnote_mark(int n) {
  const std::string number = platform::str_number(n).substr(1);
  put_at(pos - 1, std::string(1, kFootnoteMark) + number + " ");
  pos += static_cast<int>(number.size()) + 1;
}

char WorkText::at(int col) const {
  if (col < 1 || col > used_) return ' ';
  return text_[static_cast<size_t>(col - 1)];
}

int WorkText::trimmed_length() const {
  int n = used_;
  while (n > 0 && text_[static_cast<size_t>(n - 1)] == ' ') --n;
  return n;
}

std::string WorkText::text() const { return text_.substr(0, static_cast<size_t>(trimmed_length())); }

namespace {

// Every ".." that starts in one of the six columns before `pos` becomes ". ".
void split_double_stops(WorkText& work, int pos) {
  for (int c = std::max(1, pos - 6); c <= pos - 1; ++c)
    if (work.at(c) == '.' && work.at(c + 1) == '.') work.put_at(c + 1, " ");
}

}  // namespace

void end_sentence(WorkText& work, const SentenceEnd& how) {
  if (work.pos <= 3) return;
  const int pos = work.pos;
  bool period = false;
  if (work.at(pos - 2) == ',') {
    work.put_at(pos - 2, ".");
    period = true;
  } else if (how.footnote_rule && pos > 6) {
    for (int c = pos - 5; c <= pos - 1; ++c) {
      if (work.at(c) == ',' && work.at(c + 1) == kFootnoteMark) {
        work.put_at(c, ".");
        period = true;
      }
    }
  }
  if (period) {
    split_double_stops(work, pos);
    if (how.advance_after_period) ++work.pos;
  } else if (how.period_without_comma) {
    work.put_at(work.pos - 1, ".");
    if (how.advance_after_added_period) ++work.pos;
  }
  // Reads pos as moved above. A period added at pos - 1 without an advance is overwritten here by
  // the same character, so the ")" gets one period.
  if (how.bracket_rule && work.at(work.pos - 2) == ')') {
    work.put_at(work.pos - 2, ").");
    ++work.pos;
  }
}

}  // namespace rep
