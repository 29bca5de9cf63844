#include "shared/names.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/block.h"
#include "data/text.h"
#include "platform/clock.h"

using text::left;
using text::upper;
using text::word;

namespace {

// Positions count from 1, as the name rules number them. A position past the
// end of a text reads as a blank.
char at(const std::string& s, int pos) {
  return pos >= 1 && static_cast<std::size_t>(pos) <= s.size() ? s[pos - 1] : ' ';
}

// `count` characters from position `pos`, filled with blanks where the text
// ends ("the characters of N followed by blanks").
std::string mid_padded(const std::string& s, int pos, int count) {
  std::string out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out += at(s, pos + i);
  return out;
}

int rtrim_length(const std::string& s) { return static_cast<int>(text::rtrim(s).size()); }

// 1-based position of the first `needle` in `s` from position `from`, 0 when
// there is none. An empty mark is never found.
int instr(const std::string& s, const std::string& needle, int from = 1) {
  if (needle.empty() || from < 1) return 0;
  std::size_t p = s.find(needle, static_cast<std::size_t>(from - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

bool in_words(const std::string& text, int first, int last) {
  for (int n = first; n <= last; ++n)
    if (text == word(n)) return true;
  return false;
}

const std::string& mark_open() { return sb.SURNAMEMARK[1]; }
const std::string& mark_close() { return sb.SURNAMEMARK[2]; }

// The positions of the surname marks in `s`. When both marks are the same
// character the closing one is looked for after the opening one, so that
// "|Moss|" marks Moss rather than an empty surname.
void find_marks(const std::string& s, int& p1, int& p2) {
  p1 = instr(s, mark_open());
  p2 = 0;
  if (p1 == 0) return;
  const int from = mark_open() == mark_close() ? p1 + 1 : 1;
  p2 = instr(s, mark_close(), from);
}

// The last surname word of `a`, found from position f backwards (for NAMECODE,
// and for FITNAME and SURNAMEFIRST with their own threshold). On return f is the
// blank before the surname (or 1 when there is none) and e its last character.
// A word ending in "." and a title or suffix (words 25-33, three characters)
// are passed over when the blank before them is at `min_start` or later; a
// particle (words 11-22) directly before the surname joins it.
template <typename Int>
void surname_word(const std::string& a, Int& f, int& e, int min_start) {
  for (;;) {
    while (f > 2 && at(a, f) == ' ') --f;
    e = f;
    while (f > 1 && at(a, f) != ' ') --f;
    if (f < min_start) return;
    if (at(a, e) == '.') continue;
    if (in_words(upper(mid_padded(a, f + 1, 3)), 25, 33)) continue;
    int p = f;
    while (p > 2 && at(a, p) == ' ') --p;
    if (p >= 3) {
      int q = p;
      while (q > 1 && at(a, q) != ' ') --q;
      if (q >= 2 && in_words(upper(a.substr(static_cast<std::size_t>(q), static_cast<std::size_t>(p - q))), 11, 22))
        f = static_cast<Int>(q);
    }
    return;
  }
}

void namecode(bool use_marks) {
  const std::string n(sb.PERSON.name, sizeof sb.PERSON.name);
  std::string key(10, ' ');

  int b = instr(n, " ");
  if (b < 2 || b > 5) b = 5;
  key.replace(5, static_cast<std::size_t>(b), mid_padded(n, 1, b));

  bool done = false;
  if (use_marks) {
    int p1 = 0, p2 = 0;
    find_marks(n, p1, p2);
    if (p1 > 0 && p2 > 0 && p2 >= p1 && p1 <= 38) {
      const std::string between = p2 - p1 - 1 > 0 ? n.substr(static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1 - 1)) : "";
      key.replace(0, 5, mid_padded(between, 1, 5));
      done = true;
    }
  }

  if (!done) {
    // The shared counter of the person search serves as the word position.
    int16_t& f = sb.FOUND;
    f = 40;
    int e = 40;
    surname_word(n, f, e, 5);
    int len = e - f;
    if (len > 5) len = 5;
    if (len < 1) len = 5;
    if (f > 1)
      key.replace(0, static_cast<std::size_t>(len), mid_padded(n, f + 1, len));
    else
      key.replace(0, 5, mid_padded(n, 1, 5));
    if (key[3] == ',') key[3] = ' ';
    if (key[4] == ',') key[4] = ' ';
  }
  sb.NAMEKEY = upper(key);
}

}  // namespace

void NAMECODE() { namecode(true); }

void namecode_no_marks() { namecode(false); }

void FITNAME(std::string& name, std::string& out, int width) {
  std::string& a = name;
  const int w = width;
  const int l = static_cast<int>(a.size());
  int s = 40, e = 40;

  // Steps of the routine: 3 finds the surname of a name without marks, 4
  // shortens around the surname s+1..e, 7 removes the marks from the result.
  enum { kSurname, kShorten, kMarks } step = kSurname;

  auto pad_to_l = [l](std::string t) {
    if (static_cast<int>(t.size()) < l) t.append(static_cast<std::size_t>(l) - t.size(), ' ');
    return t;
  };

  if (rtrim_length(a) <= w) {
    out = left(a, w);
    step = kMarks;
  } else {
    int p1 = 0, p2 = 0;
    find_marks(a, p1, p2);
    if (p1 > 0 && p2 > 0 && p1 <= p2 && p1 <= l - 2) {
      const std::string between = p2 - p1 - 1 > 0 ? a.substr(static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1 - 1)) : "";
      if (p1 == 1) {
        a = between + "  ";
        if (p2 != l) a = pad_to_l(a);
        if (rtrim_length(a) <= w) {
          out = left(a, w);
          step = kMarks;
        }
      } else if (p2 == l) {
        const std::string t = a;
        a = pad_to_l(between + "  ");
        if (rtrim_length(a) <= w) {
          const int b = instr(t, " ");
          if (b < 1 || b > p1 - 1) {
            out = left(a, w);
            step = kMarks;
          } else {
            a = left(left(t, b) + a, 40);
            s = b;
            e = 40;
            step = kShorten;
          }
        }
      } else {
        a = pad_to_l(left(a, p1 - 1) + between + "  ");
        s = p1 - 1;
        e = 40;
        step = kShorten;
      }
    }
  }

  if (step == kSurname) {
    surname_word(a, s, e, 3);
    if (s <= 1) {
      out = left(a, w);
      step = kMarks;
    } else {
      step = kShorten;
    }
  }

  if (step == kShorten) {
    if (at(a, e) == ',') --e;
    const std::string surname = mid_padded(a, s + 1, e - s);
    const int r = w - rtrim_length(surname);
    int g = s;
    if (s > r) {
      g = r;
      s = r;
    }
    if (g < 1) {
      out = left(surname, w);
    } else if (g < 3) {
      out = surname;
    } else {
      while (g > 1 && at(a, g) != ' ') --g;
      if (g < 2)
        out = std::string(1, at(a, 1)) + ". " + surname;
      else if (g < s - 3)
        out = at(a, g + 1) == '(' ? left(a, g) + surname : left(a, g + 1) + ". " + surname;
      else
        out = left(a, g) + surname;
    }
  }

  // The marks leave the result; two blanks keep its length.
  int p1 = 0, p2 = 0;
  find_marks(out, p1, p2);
  const int n = static_cast<int>(out.size());
  if (p1 > 0 && p2 > p1 && p1 <= n - 2) {
    out = left(out, p1 - 1) + out.substr(static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1 - 1)) +
          out.substr(static_cast<std::size_t>(p2)) + "  ";
  }
}

void SURNAMEFIRST(const std::string& name, std::string& out) {
  const std::string n = text::pad(name, 40);
  int s = 0, e = 0;
  find_marks(n, s, e);
  if (s > 0 && e > 0 && s <= e && s <= 38) {
    const std::string surname = n.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s - 1));
    const std::string before = left(n, s - 1);
    if (s == 1 && e == 40)
      out = surname + " ";
    else if (s == 1)
      out = surname + "," + n.substr(static_cast<std::size_t>(e));
    else if (e == 40)
      out = surname + ", " + before;
    else  // the character after the closing mark (normally a blank) goes
      out = surname + ", " + before + text::mid(n, static_cast<std::size_t>(e) + 2);
    return;
  }
  int c = 40, end = 40;
  surname_word(n, c, end, 3);
  if (end > 1 && at(n, end) == ',') --end;
  if (c > 1)
    out = n.substr(static_cast<std::size_t>(c), static_cast<std::size_t>(end - c)) + ", " + left(n, c - 1) +
          n.substr(static_cast<std::size_t>(end));
  else
    out = n;
}

void TODAYDATE() {
  const platform::Date d = platform::today();
  char head[8], tail[8];
  std::snprintf(head, sizeof head, "%02d-", d.day % 100);
  std::snprintf(tail, sizeof tail, "-%04d", d.year % 10000);
  int m = d.month;
  if (m < 1 || m > 12) m = 0;
  const std::string months = "___" + sb.MONTHS;
  sb.TODAY = std::string(head) + mid_padded(months, 3 * m + 1, 3) + tail;
}

bool deleted(const std::string& name) { return text::upper(text::left(name, 10)) == text::word(65); }

bool male(const PERSONREC& p) {
  const std::string sex(1, p.sex[0]);
  return sex == text::word(48) || sex == "1";
}
