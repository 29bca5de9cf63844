// The marriage pass of the link check: every marriage in record-number
// order; husband and wife are read and must list the marriage; then the
// children (each must name the family as parents' family, and they should
// stand in the order of their birth years), the two place links, and the
// child records once more.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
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

// The slot and the words of the husband's and of the wife's check.
struct SpouseWords {
  SpouseSlot slot;
  int not_found, empty_question, line, tail, question;
};
constexpr SpouseWords kHusbandWords{SpouseSlot::kHusband, 228, 229, 230, 231, 232};
constexpr SpouseWords kWifeWords{SpouseSlot::kWife, 234, 235, 236, 237, 238};

// What the children check found of one child.
struct ChildJudged {
  bool wrong = false;       // to be offered removal
  std::string year = "    ";  // its birth year, when it was read and names a parents' family
};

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

  // A repair of this marriage (links::repair). Afterwards the buffer holds
  // the marriage as stored: with the repair, or read again, so that a change
  // that was not written is not written later with another one; when that
  // read fails, the rest of the marriage's checks are left.
  Repaired repair_marriage(const std::function<bool()>& fault_still_there, const std::function<bool()>& apply) {
    const Repaired r = repair(run_, kMarriages, j_, fault_still_there, apply);
    if (r != Repaired::kDone) held_ = read_marriage(j_);
    return r;
  }
  // Child slot c is to be emptied (the later children move up by one), when
  // it still holds `code` and `still_wrong` says so.
  Repaired remove_child_when(int c, const std::string& code, const std::function<bool()>& still_wrong) {
    return repair_marriage([&] { return holds(marriage_child(m(), c), code) && still_wrong(); },
                           [&] {
                             remove_child(c);
                             return true;
                           });
  }

  Spouse spouse(char* link, const SpouseWords& w) {
    Spouse s;
    if (empty_link(link)) return s;
    s.present = true;
    const int32_t n = record_number(link);
    if (!read_person(n)) {
      print_line(word(w.not_found) + number_text(n));
      if (ask_yes(word(w.empty_question))) {
        const std::string code = link_code(link);
        const Repaired r = repair_marriage(
            [&] { return holds(link, code) && !read_person(n) && sb.STAT == platform::kStatusKeyNotFound; },
            [&] {
              clear_link(link);
              return true;
            });
        // The link as the marriage holds it now (another program may have
        // changed it too).
        s.present = !empty_link(link);
        show_repair(r, 0);
      }
      return s;
    }
    s.number = n;
    s.lists = lists_family(sb.PERSON, j_);
    // A missing back-link is offered only when the first child names the
    // family: then the marriage is the spouse's for sure.
    if (!s.lists && first_child_names_family()) {
      offer_back_link(run_, n, j_, w.slot, w.line, w.tail, w.question);
      // Its repair may have taken the data directory's lock: the rest of
      // the checks go on with the marriage as stored now.
      held_ = read_marriage(j_);
    }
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

  // Child n of this family, as the children check judges it: wrong when its
  // number lies outside the persons, when it is not found, when it has
  // neither a parents' family nor a second one, or when neither names the
  // family. A child whose read failed otherwise (the read has said why) is
  // not judged.
  ChildJudged judge_child(int32_t n) {
    ChildJudged judged;
    if (!in_range(n, run_.last_person)) {
      judged.wrong = true;
      return judged;
    }
    sb.XCODE = n;
    BREADCODE();
    if (sb.STAT != 0) {
      judged.wrong = sb.STAT == platform::kStatusKeyNotFound;
      return judged;
    }
    const PERSONREC& child = sb.PERSON;
    if (empty_link(child.parents) && empty_link(child.parents2)) {
      judged.wrong = true;
      return judged;
    }
    judged.year = birth_year(std::string_view(child.dates[0], sizeof child.dates[0]));
    judged.wrong = record_number(child.parents) != j_ && record_number(child.parents2) != j_;
    return judged;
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
      const ChildJudged judged = judge_child(n);
      years[static_cast<size_t>(c)] = judged.year;
      if (!judged.wrong) continue;
      family_line();
      print_line(rtrim(word(241)) + number_text(n) + rtrim(word(242)));
      const std::string code = link_code(link);
      if (!ask_yes(word(243))) continue;
      const Repaired r = remove_child_when(c, code, [&] { return judge_child(n).wrong; });
      show_repair(r, 0);
      if (r == Repaired::kNotDone) continue;
      // From slot 1 again: after a removal, or when another program changed
      // the family meanwhile.
      years = no_child_years();
      c = 0;
    }
    return years;
  }

  // The birth years of the family's children as the children check takes
  // them, from the records as they are now.
  ChildYears years_now() {
    ChildYears years = no_child_years();
    for (int c = 1; c <= 24; ++c) {
      const char* link = marriage_child(m(), c);
      if (!empty_link(link)) years[static_cast<size_t>(c)] = judge_child(record_number(link)).year;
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
    // The years again, of the children the family has now.
    ChildYears now;
    const auto out_of_order = [&] {
      now = years_now();
      return !in_birth_order(now);
    };
    const auto sort = [&] {
      const std::array<int, 25> source = birth_order(now);
      char links[25][4];
      for (int k = 1; k <= 24; ++k) std::memcpy(links[k], marriage_child(m(), k), 4);
      for (int k = 1; k <= 24; ++k) std::memcpy(marriage_child(m(), k), links[source[static_cast<size_t>(k)]], 4);
      return true;
    };
    show_repair(repair_marriage(out_of_order, sort), 1);
  }

  void places() {
    for (auto& place : m().places) {
      if (!link_not_found(place, GETLOC)) continue;
      print_line(word(225));
      const std::string code = link_code(place);
      if (!ask_yes(word(244))) continue;
      const Repaired r = repair_marriage([&] { return holds(place, code) && link_not_found(place, GETLOC); },
                                         [&] {
                                           clear_link(place);
                                           return true;
                                         });
      show_repair(r, 1);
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
        const std::string code = link_code(link);
        if (ask_yes(word(246))) {
          const Repaired r = remove_child_when(c, code, [&] {
            sb.XCODE = n;
            BREADCODE();
            return sb.STAT == platform::kStatusKeyNotFound;
          });
          show_repair(r, 0);
          // Slot c again: it holds the next child, or what another program
          // left there.
          if (r != Repaired::kNotDone) continue;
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
