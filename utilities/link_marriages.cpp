// The marriage pass of the link check: every marriage in record-number
// order; husband and wife are read and must list the marriage; then the
// children (each must name the family as parents' family, and they should
// stand in the order of their birth years), the two place links, and the
// child records once more.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/record_manager.h"
#include "utilities/child_order.h"
#include "utilities/link_check.h"
#include "utilities/record_pass.h"

using platform::number_text;
using platform::print_line;
using text::rtrim;
using text::word;

namespace util::links {

namespace {

// What the check of one spouse found.
struct Spouse {
  bool present = false;  // the link is not empty
  bool lists = false;    // the spouse lists the marriage
  int32_t number = 0;    // the spouse's number once read
};

// The words of the husband's and of the wife's check.
struct SpouseWords {
  int not_found, empty_question, line, tail, question;
};
constexpr SpouseWords kHusbandWords{228, 229, 230, 231, 232};
constexpr SpouseWords kWifeWords{234, 235, 236, 237, 238};

class MarriageCheck {
 public:
  MarriageCheck(Run& run, int32_t j) : run_(run), j_(j) {}

  void check() {
    husband_ = spouse(sb.MARR.husband, kHusbandWords);
    if (held_) wife_ = spouse(sb.MARR.wife, kWifeWords);
    if (!held_) return;
    // Without husband and wife, or with a spouse who does not list the
    // marriage, the children are not examined.
    if (!husband_.present && !wife_.present) return;
    if (husband_.present && wife_.present && (!husband_.lists || !wife_.lists)) return;
    const ChildYears years = children();
    if (held_) child_order(years);
    if (held_) places();
    if (held_) child_records();
  }

 private:
  MARRREC& m() { return sb.MARR; }

  // UPDATEMARR; true when it wrote. After a failed update the marriage is
  // read again, so that the change is not written later with another one;
  // when that read fails, the rest of the marriage's checks are left.
  bool update() {
    if (write_record(UPDATEMARR)) return true;
    held_ = read_marriage(j_);
    return false;
  }

  Spouse spouse(char* link, const SpouseWords& w) {
    Spouse s;
    if (empty_link(link)) return s;
    s.present = true;
    const int32_t n = record_number(link);
    if (!read_person(n)) {
      print_line(word(w.not_found) + number_text(n));
      if (ask_yes(word(w.empty_question))) {
        clear_link(link);
        s.present = !update();
        show_result(!s.present, 0);
      }
      return s;
    }
    s.number = n;
    s.lists = lists_family(sb.PERSON, j_);
    // A missing back-link is offered only when the first child names the
    // family: then the marriage is the spouse's for sure.
    if (!s.lists && first_child_names_family()) offer_back_link(n, j_, w.line, w.tail, w.question);
    return s;
  }

  bool first_child_names_family() {
    const int32_t c = record_number(marriage_child(m(), 1));
    if (!in_range(c, run_.last_person) || !read_person(c)) return false;
    return record_number(sb.PERSON.parents) == j_ || record_number(sb.PERSON.parents2) == j_;
  }

  void family_line() {
    print_line("  " + rtrim(word(239)) + number_text(husband_.number) + rtrim(word(240)) +
               number_text(wife_.number));
  }

  // Child c leaves the family: the later children move up by one.
  void remove_child(int c) {
    for (int k = c; k < 24; ++k) std::memcpy(marriage_child(m(), k), marriage_child(m(), k + 1), 4);
    clear_link(marriage_child(m(), 24));
  }

  // Every child must name the family as (second) parents' family; a wrong
  // child is offered removal, and after a removal the check starts again at
  // slot 1. Gives the birth year of each child that was read and names a
  // parents' family.
  ChildYears children() {
    ChildYears years = no_child_years();
    for (int c = 1; c <= 24 && held_; ++c) {
      const char* link = marriage_child(m(), c);
      if (empty_link(link)) continue;
      const int32_t n = record_number(link);
      bool wrong = !in_range(n, run_.last_person);
      if (!wrong) {
        sb.XCODE = n;
        BREADCODE();
        if (sb.STAT == platform::kStatusKeyNotFound) {
          wrong = true;
        } else if (sb.STAT != 0) {
          continue;  // the read has said why; such a child is not judged
        } else {
          const PERSONREC& child = sb.PERSON;
          if (empty_link(child.parents) && empty_link(child.parents2)) {
            wrong = true;
          } else {
            years[static_cast<size_t>(c)] = birth_year(std::string_view(child.dates[0], sizeof child.dates[0]));
            wrong = record_number(child.parents) != j_ && record_number(child.parents2) != j_;
          }
        }
      }
      if (!wrong) continue;
      family_line();
      print_line(rtrim(word(241)) + number_text(n) + rtrim(word(242)));
      if (!ask_yes(word(243))) continue;
      remove_child(c);
      const bool done = update();
      show_result(done, 0);
      if (!done) continue;
      years = no_child_years();
      c = 0;  // from slot 1 again
    }
    return years;
  }

  void child_order(const ChildYears& years) {
    if (in_birth_order(years)) return;
    family_line();
    print_line(word(474) == "-" ? "The children in family are not in the order of their birth year." : word(474));
    if (run_.correct_all != Answer::kYes) {
      if (!ask_yes(word(224))) return;
      if (run_.correct_all == Answer::kNotAsked) {
        const std::string answer = text::upper(platform::input_line(
            word(475) == "-" ? "Do you also want to correct the child order in ALL families?   Y or N "
                             : word(475) + " "));
        if (answer == word(63)) run_.correct_all = Answer::kYes;
        if (answer == word(64)) run_.correct_all = Answer::kNo;
      }
    }
    const std::array<int, 25> source = birth_order(years);
    char links[25][4];
    for (int k = 1; k <= 24; ++k) std::memcpy(links[k], marriage_child(m(), k), 4);
    for (int k = 1; k <= 24; ++k) std::memcpy(marriage_child(m(), k), links[source[static_cast<size_t>(k)]], 4);
    show_result(update(), 1);
  }

  void places() {
    for (auto& place : m().places) {
      if (!link_not_found(place, GETLOC)) continue;
      print_line(word(225));
      if (!ask_yes(word(244))) continue;
      clear_link(place);
      show_result(update(), 1);
      if (!held_) return;
    }
  }

  // Each child read once more; one not found is offered removal. The child
  // that moves up into the freed slot is checked too.
  void child_records() {
    for (int c = 1; c <= 24 && held_;) {
      const char* link = marriage_child(m(), c);
      if (empty_link(link)) {
        ++c;
        continue;
      }
      const int32_t n = record_number(link);
      sb.XCODE = n;
      BREADCODE();
      if (sb.STAT == platform::kStatusKeyNotFound) {
        print_line(rtrim(word(245)) + number_text(c) + "  " + number_text(n));
        if (ask_yes(word(246))) {
          remove_child(c);
          const bool done = update();
          show_result(done, 0);
          if (done) continue;
        }
      }
      ++c;
    }
  }

  Run& run_;
  const int32_t j_;
  bool held_ = true;  // the buffer holds the marriage as stored
  Spouse husband_, wife_;
};

}  // namespace

bool marriage_pass(Run& run) {
  for (int32_t j = 1; j <= run.last_marriage; ++j) {
    show_record_number(j);
    if (esc_waiting()) return false;
    // A number without a marriage is passed over; so is one whose read
    // failed (the read has said why).
    if (!read_marriage(j)) continue;
    MarriageCheck(run, j).check();
  }
  return true;
}

}  // namespace util::links
