// The register report's paragraph: the descendant paragraph with the
// register's cross-references. A person with one marriage whose children are
// already listed under another paragraph ends after the name with "(see n.)";
// with two or more marriages each such marriage ends after the spouse's name
// with "(see n)", and its children are not listed again. Every other marriage
// with a first child that a numbered paragraph names is entered into the
// cross-reference table under that paragraph.
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/text.h"
#include "report/register_state.h"

using text::rtrim;
using text::word;

namespace rep::reg {

namespace {

class RegisterBuilder : public ParagraphBuilder {
 public:
  RegisterBuilder(Report& r, bool in_list, Paragraph& out)
      : ParagraphBuilder(r.set, r.work, r.footnotes, r.pages), r_(r), in_list_(in_list), out_(out) {}

 private:
  bool ends_before_birth(rep::Paragraph& p) override {
    const PersonCopy& me = p.person;
    if (me.families[0] == 0 || me.families[1] != 0) return false;
    const int16_t listed = listed_under(me.families[0]);
    if (listed == 0) return false;
    work_.put_then_trimmed(rtrim(word(237)) + " " + std::to_string(listed) + ".)", 2);
    out_.crossref = true;
    return true;
  }

  bool ends_after_spouse_name(rep::Paragraph& p, int slot, int32_t family, const MARRREC& m) override {
    if (p.spouse_count >= 2) {
      const int16_t listed = listed_under(family);
      if (listed > 0) {
        work_.put_then_trimmed(rtrim(word(237)) + " " + std::to_string(listed) + ")", 2);
        if (!in_list_) out_.listed_elsewhere[static_cast<size_t>(slot)] = true;
        return true;
      }
    }
    if (!in_list_ && record_number(marriage_child(m, 1)) != 0) r_.crossref[family] = r_.paragraph;
    return false;
  }

  SentenceEnd before_repeated_name() const override {
    return {.footnote_rule = true, .advance_after_period = true, .bracket_rule = true};
  }

  void notes(const rep::Paragraph& p) override { paragraph_notes(r_.work, r_.spill, r_.set, p, kRegisterNotes); }

  // The paragraph under which the marriage's children were listed, 0: none.
  int16_t listed_under(int32_t family) const {
    const auto listed = r_.crossref.find(family);
    return listed == r_.crossref.end() || listed->second <= 0 ? 0 : listed->second;
  }

  Report& r_;
  bool in_list_;
  Paragraph& out_;
};

}  // namespace

Paragraph build_paragraph(Report& r, int32_t number, bool in_list) {
  Paragraph out;
  RegisterBuilder(r, in_list, out).build(number, out);
  return out;
}

}  // namespace rep::reg
