// The person pass of the link check: every person in record-number order,
// each link tested against the record it points to (own marriages, parents'
// family, places, sources, mail), then the silent repairs (name code,
// control character 31) and the right-justified references.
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
#include "shared/low_level.h"
#include "utilities/link_check.h"
#include "utilities/record_pass.h"

using platform::number_text;
using platform::pause_seconds;
using platform::print_line;
using text::rtrim;
using text::word;

namespace util::links {

namespace {

class PersonCheck {
 public:
  PersonCheck(Run& run, int32_t i) : run_(run), i_(i) {}

  void check() {
    own_code();
    end_byte();
    marriage_links();
    if (held_) parents_link();
    if (held_) missing_records(p().places, 5, GETLOC, 225, 226);
    if (held_) missing_records(p().sources, 6, GETSOURCE, 314, 224);
    if (held_) missing_records(&p().mail, 1, GETMAIL, 315, 224);
    if (held_) name_code();
    if (held_) control_characters();
    if (held_) reference();
  }

 private:
  PERSONREC& p() { return sb.PERSON; }

  // The person into the buffer again, after another person was read: an
  // update rewrites the record read last. When that read fails the rest of
  // the person's checks are left, so nothing is written over it.
  bool reread() {
    held_ = read_person(i_);
    return held_;
  }
  // A repair of this person (links::repair). Afterwards the buffer holds the
  // person as stored: with the repair, or read again, so that a change that
  // was not written is not written later with another one.
  Repaired repair_person(const std::function<bool()>& fault_still_there, const std::function<bool()>& apply) {
    const Repaired r = repair(run_, kPersons, i_, fault_still_there, apply);
    if (r != Repaired::kDone) reread();
    return r;
  }
  // A question; yes empties the link and the person is rewritten, when the
  // link still holds what it held and `still_wrong` says it is still wrong.
  void offer_removal(const std::string& question, char* link, const std::function<bool()>& still_wrong) {
    const std::string code = link_code(link);
    if (!ask_yes(question)) return;
    const Repaired r = repair_person([&] { return holds(link, code) && still_wrong(); },
                                     [&] {
                                       clear_link(link);
                                       return true;
                                     });
    show_repair(r, 1);
  }

  void own_code() {
    const int32_t own = record_number(p().code);
    if (own == i_) return;
    print_line(word(208) + number_text(own));
    pause_seconds(3);
  }

  void end_byte() {
    if (p().endbyte[0] == '*') return;
    print_line(word(209));
    pause_seconds(1);
  }

  void marriage_links() {
    for (int k = 1; k <= 8 && held_; ++k) {
      if (empty_link(p().families[k - 1])) continue;
      const int32_t m = record_number(p().families[k - 1]);
      if (!in_range(m, run_.last_marriage)) {
        print_line(rtrim(word(210)) + number_text(k) + " " + rtrim(word(211)));
        pause_seconds(1);
        offer_removal(rtrim(word(212)), p().families[k - 1], [&] { return not_in_marriage(m); });
        print_line();
        continue;
      }
      if (marriage_sound(m)) continue;
      if (!held_) return;
      print_line(rtrim(word(210)) + number_text(k) + rtrim(word(219)));
      pause_seconds(1);
      offer_removal(word(212), p().families[k - 1], [&] { return not_in_marriage(m); });
      print_line();
    }
  }

  // The person's link to marriage m is wrong: m is past the last marriage
  // or names no marriage, or one in which the person is neither husband nor
  // wife. False too when the marriage could not be read.
  bool not_in_marriage(int32_t m) {
    if (!in_range(m, run_.last_marriage)) return true;
    if (!read_marriage(m)) return sb.STAT == platform::kStatusKeyNotFound;
    return record_number(sb.MARR.husband) != i_ && record_number(sb.MARR.wife) != i_;
  }

  // Marriage m names the person in the slot of the person's sex (a person
  // whose sex is neither letter in either slot), or had husband and wife the
  // wrong way round. False when the person is not in it, or when it cannot
  // be read.
  bool marriage_sound(int32_t m) {
    if (!read_marriage(m)) return false;
    const std::string sex(1, p().sex[0]);
    const bool male = sex == word(48), female = sex == word(49);
    const int32_t husband = record_number(sb.MARR.husband), wife = record_number(sb.MARR.wife);
    if (male ? husband == i_ : female ? wife == i_ : (husband == i_ || wife == i_)) return true;
    if (!(male ? wife == i_ : female ? husband == i_ : false)) return false;
    reversed(m, male ? husband : wife);
    return true;
  }

  // Read again before a repair of reversed spouses: the person's sex is
  // still `sex`, marriage m still holds the person in the slot of the other
  // sex, and the spouse in the person's slot is a person whose sex is `sex`
  // too (`same_sex`) or is not.
  bool still_reversed(int32_t m, char sex, bool same_sex) {
    if (!read_person(i_) || p().sex[0] != sex) return false;
    if (!read_marriage(m)) return false;
    const std::string letter(1, sex);
    const int32_t husband = record_number(sb.MARR.husband), wife = record_number(sb.MARR.wife);
    int32_t spouse = 0;
    if (letter == word(48) && wife == i_) spouse = husband;
    if (letter == word(49) && husband == i_) spouse = wife;
    if (!in_range(spouse, run_.last_person) || !read_person(spouse)) return false;
    return (p().sex[0] == sex) == same_sex;
  }

  // Husband and wife are the wrong way round in marriage m. A spouse of the
  // other sex: the two links are exchanged. A spouse of the same sex: the
  // person's sex is asked for.
  void reversed(int32_t m, int32_t spouse) {
    print_line(word(214));
    pause_seconds(2);
    const char own_sex = p().sex[0];
    if (in_range(spouse, run_.last_person) && read_person(spouse)) {
      if (p().sex[0] != own_sex) {
        print_line(word(215));
        pause_seconds(2);
        const auto exchange = [] {
          char husband[4];
          std::memcpy(husband, sb.MARR.husband, 4);
          std::memcpy(sb.MARR.husband, sb.MARR.wife, 4);
          std::memcpy(sb.MARR.wife, husband, 4);
          return true;
        };
        show_repair(repair(run_, kMarriages, m, [&] { return still_reversed(m, own_sex, false); }, exchange), 2);
      } else if (reread()) {
        print_line(word(216) + rtrim(std::string_view(p().name, sizeof p().name)) + word(217) + p().sex[0]);
        const std::string answer = text::upper(platform::input_line(word(218) + " "));
        if (answer == word(48) || answer == word(49)) {
          const Repaired r = repair_person([&] { return still_reversed(m, own_sex, true); },
                                           [&] {
                                             text::set_field(p().sex, answer);
                                             return true;
                                           });
          show_repair(r, 0);
        }
      }
    }
    reread();
  }

  void parents_link() {
    if (empty_link(p().parents)) return;
    const int32_t f = record_number(p().parents);
    int question = 222;
    if (!in_range(f, run_.last_marriage)) {
      print_line(word(220) + number_text(f));
      pause_seconds(1);
    } else {
      if (in_family(f) || !held_) return;
      if (!reread()) return;
      print_line(word(221));
      pause_seconds(2);
      if (husband_ == i_ || wife_ == i_) {
        print_line(word(223));
        question = 224;
      }
    }
    offer_removal(word(question), p().parents, [&] { return not_a_child_of(f); });
  }

  // The person's link to parents' family f is wrong: f is past the last
  // marriage or names no marriage, or one whose children do not include the
  // person. False too when the family could not be read.
  bool not_a_child_of(int32_t f) {
    if (!in_range(f, run_.last_marriage)) return true;
    if (!read_marriage(f)) return sb.STAT == platform::kStatusKeyNotFound;
    for (int c = 1; c <= 24; ++c)
      if (record_number(marriage_child(sb.MARR, c)) == i_) return false;
    return true;
  }

  // The person stands among the children of family f. A father who does not
  // list the family is the father's fault, not the child's: his missing link
  // is offered to him, and the child's link stays.
  bool in_family(int32_t f) {
    husband_ = wife_ = 0;
    if (!read_marriage(f)) return false;
    husband_ = record_number(sb.MARR.husband);
    wife_ = record_number(sb.MARR.wife);
    bool child = false;
    for (int c = 1; c <= 24 && !child; ++c) child = record_number(marriage_child(sb.MARR, c)) == i_;
    if (!child) return false;
    if (in_range(husband_, run_.last_person)) {
      if (read_person(husband_) && !lists_family(sb.PERSON, f))
        offer_back_link(run_, husband_, f, SpouseSlot::kHusband, 230, 231, 232);
      reread();
    }
    return true;
  }

  // Links to location, source and mail records (`count` of them from
  // `links`) that name no record: `message` and the question.
  void missing_records(char (*links)[4], int count, void (*read)(), int message, int question) {
    for (int k = 0; k < count && held_; ++k) {
      if (!link_not_found(links[k], read)) continue;
      print_line(word(message));
      offer_removal(word(question), links[k], [&] { return link_not_found(links[k], read); });
    }
  }

  // A stored name code that is not the one of the stored name is replaced.
  void name_code() {
    if (!sb.hooks.NAMECODE || !name_code_stale()) return;
    const Repaired r = repair_person([&] { return name_code_stale(); },
                                     [&] {
                                       sb.hooks.NAMECODE();
                                       text::set_field(p().namecode, sb.NAMEKEY);
                                       return true;
                                     });
    show_repair(r, 0, word(477));
  }

  bool name_code_stale() {
    sb.hooks.NAMECODE();
    return std::string_view(p().namecode, sizeof p().namecode) != text::pad(sb.NAMEKEY, sizeof p().namecode);
  }

  // Character 31 in the name, the birth and death dates, the reference and
  // the title becomes a blank.
  void control_characters() {
    struct Field {
      char* text;
      size_t width;
    };
    const Field fields[] = {{p().name, sizeof p().name},
                            {p().dates[0], sizeof p().dates[0]},
                            {p().dates[2], sizeof p().dates[2]},
                            {p().reference, sizeof p().reference},
                            {p().title, sizeof p().title}};
    for (const Field& f : fields) {
      const auto has_31 = [&] { return std::string_view(f.text, f.width).find('\x1f') != std::string_view::npos; };
      if (!has_31()) continue;
      const Repaired r = repair_person(has_31, [&] {
        std::string s(f.text, f.width);
        REPLACECHAR(s, "\x1f", " ");
        std::memcpy(f.text, s.data(), f.width);
        return true;
      });
      show_repair(r, 0);
      if (!held_) return;
    }
  }

  // With the option Rjust 1, a reference that ends in a blank is offered
  // right-justification, once for the whole run.
  void reference() {
    if (sb.RJUSTOPT != 1 || run_.right_justify == Answer::kNo) return;
    const auto ref = [&] { return std::string(p().reference, sizeof p().reference); };
    const auto unjustified = [&] { return !text::all_blank(ref()) && ref().back() == ' '; };
    if (!unjustified()) return;
    const std::string label = text::ltrim(sb.OTHERTEXT[4]);
    if (run_.right_justify == Answer::kNotAsked) {
      print_line();
      platform::print(text::begins(word(472), "-")
                          ? "Do you want to right justify all existing fields of " + label
                          : word(472) + " " + label);
      const bool yes = text::upper(platform::input_line("  ? ")) == word(63);
      run_.right_justify = yes ? Answer::kYes : Answer::kNo;
      if (!yes) return;
    }
    const Repaired r = repair_person(unjustified, [&] {
      text::set_field(p().reference, text::rset(rtrim(ref()), sizeof p().reference));
      return true;
    });
    show_repair(r, 0, rtrim(word(473)) + " " + label);
  }

  Run& run_;
  const int32_t i_;
  bool held_ = true;                  // the buffer holds the person as stored
  int32_t husband_ = 0, wife_ = 0;  // of the parents' family, once read
};

}  // namespace

bool person_pass(Run& run) {
  for (int32_t i = 1; i <= run.last_person; ++i) {
    if (esc_waiting()) return false;
    // A number without a person is passed over; so is a person whose read
    // failed (the read has said why): nothing would be right to write back.
    if (!read_person(i)) continue;
    show_record_number(i);
    PersonCheck(run, i).check();
  }
  return true;
}

}  // namespace util::links
