// The work text of a descendant report's paragraph: one long line that the
// paragraph builder fills piece by piece and the paragraph printer wraps.
//
// A piece is written over the blanks at the write position (a column from
// 1), and the position then moves on, as a rule by the piece's length + 1,
// so that one blank separates the pieces. Three characters of code page 437
// that stored text never holds mark what the printer acts on; they never
// reach the output:
//   248  line break: the text after it starts a new output line
//   249  footnote: the number after it (and its blank) is printed raised
//   250  paragraph break, followed by one blank: the line ends and one empty
//        line follows
//
// The text starts as 5000 blanks and grows when a piece would pass its end,
// so that no piece of a paragraph is ever lost.
#pragma once
#include <string>
#include <string_view>

namespace rep {

constexpr char kLineBreakMark = '\xF8';
constexpr char kFootnoteMark = '\xF9';
constexpr char kParagraphBreakMark = '\xFA';

class WorkText {
 public:
  static constexpr int kSize = 5000;

  WorkText() { reset(); }
  // All blank again, the write position at column 1.
  void reset();

  int pos = 1;  // the write position

  // Writes `s` over the text from column `col` on.
  void put_at(int col, std::string_view s);
  // Writes `s` at the write position, which then moves on by `advance`.
  void put(std::string_view s, int advance);
  // Writes `s` at the write position; the position becomes the trimmed
  // length + `gap`.
  void put_then_trimmed(std::string_view s, int gap);
  // A text piece: `s` and "," at the write position, which moves on by the
  // length of `s` + 2.
  void piece(std::string_view s);
  // The footnote mark, footnote number n and a blank, written one column
  // before the write position (over the blank after the comma before it);
  // the position moves on by the number's length + 1.
  void put_footnote_mark(int n);

  // The character at column `col` (a blank outside the text).
  char at(int col) const;
  // The length of the text without its trailing blanks.
  int trimmed_length() const;
  // The text without its trailing blanks.
  std::string text() const;

 private:
  std::string text_;
  int used_ = 0;  // no column after this one was ever written
};

// How a sentence is closed before the next part of a paragraph (the rules
// the two descendant reports share, with the differences as switches):
//   1. nothing happens while the write position is 3 or less;
//   2. a "," two columns before the write position becomes "."; without one,
//      with `footnote_rule` and the position above 6, every "," directly
//      before a footnote mark within the six columns that end at the write
//      position becomes ".";
//   3. when a comma became a period: with `advance_after_period` the position
//      moves on by one (two blanks follow the period); and a ".." that starts
//      in one of the six columns before the write position becomes ". ";
//   4. when none did: with `period_without_comma` a "." goes one column
//      before the write position, and with `advance_after_added_period` the
//      position then moves on by one;
//   5. with `bracket_rule`, a ")" two columns before the write position
//      becomes ")." and the position moves on by one.
struct SentenceEnd {
  bool footnote_rule = true;
  bool advance_after_period = false;
  bool period_without_comma = false;
  bool advance_after_added_period = false;
  bool bracket_rule = true;
};
void end_sentence(WorkText& work, const SentenceEnd& how);

}  // namespace rep
