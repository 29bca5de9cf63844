/*
 * Builds one person's paragraph in the work text, in the order in which it is printed. The records
 * pass through shared global buffers, so build copies the person before the marriages read spouses
 * and parents into the same place. Two flags, cleared for each paragraph, carry results forward
 * from the marriages: whether ordinals are dropped and whether a spouse was named. The slots
 * filled on the way tell record_paragraph_pages which spouses belong in the index.
 */
#include "report/descendant_paragraph.h"

#include <algorithm>
#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "report/report_records.h"
#include "report/reports.h"

using text::all_blank;
using text::blanks;
using text::rtrim;
using text::trim;
using text::word;

namespace rep {

// A source or citation alone does not count, so such an event prints neither its word nor a
// footnote mark.
bool Event::present() const { return !all_blank(date) || !all_blank(place); }

bool index_pages_kept(const ReportPages& pages) { return !pages.on_display() && pages.index_wanted; }

void record_index_page(const ReportPages& pages, int32_t person, int16_t page) {
  if (index_pages_kept(pages)) record_page(person, page);
}

void record_paragraph_pages(const ReportPages& pages, const Paragraph& p) {
  // PAGENO is taken as it stands at the call, so this has to run while it still holds the page
  // meant for the paragraph.
  record_index_page(pages, p.person.number, sb.PAGENO);
  for (const SpouseSlot& slot : p.slots)
    if (slot.number != 0) record_index_page(pages, slot.number, sb.PAGENO);
}

namespace {

// The length is given, so a zero byte inside the code does not cut it short.
std::string code(const char* c) { return std::string(c, 4); }

std::string number_mark(int32_t n) { return std::string(1, static_cast<char>(sb.NUMBERCHAR)) + std::to_string(n); }

}  // namespace

// The number is only stored, not looked up: the caller must already have that person's record in
// the buffer.
PersonCopy copy_person(int32_t number) {
  const PERSONREC& p = sb.PERSON;
  PersonCopy c;
  c.number = number;
  c.name = fitted_name(field(p.name));
  c.male = male(p);
  c.title = field(p.title);
  c.reference = field(p.reference);
  c.parents = record_number(p.parents);
  for (size_t i = 0; i < c.families.size(); ++i) c.families[i] = record_number(p.families[i]);
  std::array<std::string, 5> places;
  for (size_t e = 0; e < c.events.size(); ++e) {
    c.events[e].date = field(p.dates[e]);
    c.events[e].source = code(p.sources[e]);
    c.events[e].detail = std::string(p.citations[e], 18);
    places[e] = code(p.places[e]);
  }
  c.source6 = code(p.sources[5]);
  c.detail6 = std::string(p.citations[5], 18);
  for (size_t i = 0; i < c.notes.size(); ++i) c.notes[i] = field(p.notes[i]);
  // The location reads leave the person buffer alone, but the codes are
  // taken first all the same.
  for (size_t e = 0; e < c.events.size(); ++e) c.events[e].place = linked_place_name(record_number(places[e].data()));
  return c;
}

std::string first_name(const std::string& fitted_name) {
  // The search starts at the fourth character so that a short initial does not end the name: "J.
  // Robert Smith" gives "J. Robert". A name without a later blank is cut at 30 characters.
  const size_t blank = fitted_name.find(' ', 3);
  return fitted_name.substr(0, blank == std::string::npos ? 30 : std::min<size_t>(blank, 30));
}

void ParagraphBuilder::footnote(const std::string& source, const std::string& detail) {
  if (!set_.footnotes) return;
  // A number of 0 leaves no mark in the text.
  if (const int n = footnotes_.number_for(source.data(), detail)) work_.put_footnote_mark(n);
}

void ParagraphBuilder::event(const EventWord& w, const Event& e) {
  if (!e.present()) return;
  work_.put(w.text, w.advance);
  if (!all_blank(e.date)) work_.piece(trim(e.date));
  if (!all_blank(e.place)) work_.piece(rtrim(e.place));
  // Comes last so that the mark follows the date and place it belongs to.
  footnote(e.source, e.detail);
}

void ParagraphBuilder::christening(const PersonCopy& p) {
  // In mode 2 the person and the spouse are each judged by their own birth event.
  if (set_.christening_mode == 1 || (set_.christening_mode == 2 && !p.events[0].present()))
    event({set_.christening_label, static_cast<int>(set_.christening_label.size()) + 1}, p.events[1]);
}

void ParagraphBuilder::bracket_reference(const PersonCopy& p) {
  if (set_.reference_mode != 2 || all_blank(p.reference)) return;
  const std::string ref = trim(p.reference);
  // The advance is one more than the text, which leaves a blank: "A12" prints as five characters
  // and moves on by six.
  work_.put("[" + ref + "]", static_cast<int>(ref.size()) + 3);
}

void ParagraphBuilder::reference_and_title(const PersonCopy& p) {
  bool written = false;
  auto labelled = [&](const std::string& label, const std::string& value) {
    // Without a label the text begins with its separating blank; one step back lets the value
    // itself start at the old position.
    if (label.empty()) --work_.pos;
    work_.put(label + " " + value + ",", static_cast<int>(label.size() + value.size()) + 3);
    written = true;
  };
  if (set_.reference_mode == 1 && !all_blank(p.reference)) labelled(set_.reference_label, trim(p.reference));
  if (set_.title_shown && !all_blank(p.title)) labelled(set_.title_label, rtrim(p.title));
  // Reference and title share this source, so one footnote follows whichever of them was written
  // last.
  if (written) footnote(p.source6, p.detail6);
}

void ParagraphBuilder::later_events(const PersonCopy& p, const EventWord& death) {
  event(death, p.events[2]);
  if (set_.burial_included) event(set_.burial, p.events[3]);
  if (set_.fifth_included) event({set_.fifth_label, static_cast<int>(set_.fifth_label.size()) + 1}, p.events[4]);
}

void ParagraphBuilder::build(int32_t number, Paragraph& out) {
  skip_ordinal_ = spouse_written_ = false;
  out.person = copy_person(number);
  const PersonCopy& me = out.person;
  // The caller's Paragraph may still hold an earlier person's spouses, which would otherwise be
  // indexed again. Marriages use slots 1 to 8; slot 0 stays blank.
  for (SpouseSlot& slot : out.slots) slot = {blanks(40), 0};
  out.spouse_count = 0;
  work_.put_then_trimmed(rtrim(me.name), 2);
  if (set_.record_numbers) work_.put_then_trimmed(number_mark(number), 2);
  bracket_reference(me);
  // A report that stops here gets empty slots and a spouse count of 0.
  if (ends_before_birth(out)) return;
  event(set_.birth, me.events[0]);
  christening(me);
  reference_and_title(me);
  if (me.families[0] != 0) marriages(out);
  EventWord death = set_.death;
  // Must match what later_events prints; otherwise the first name could be repeated with nothing
  // after it, or an event could follow the last spouse as if it were the spouse's own.
  const bool later = me.events[2].present() || (set_.burial_included && me.events[3].present()) ||
                     (set_.fifth_included && me.events[4].present());
  if (spouse_written_ && later) {
    end_sentence(work_, before_repeated_name());
    const std::string first = first_name(me.name);
    work_.put(first, static_cast<int>(first.size()) + 1);
    death = set_.full_death;
  }
  later_events(me, death);
  if (set_.notes_mode == 1 || set_.notes_mode == 2) notes(out);
}

void ParagraphBuilder::marriages(Paragraph& out) {
  // Counts filled links, readable or not, and has to be finished before the first marriage is
  // written, because that one already needs the total to decide on its ordinal.
  for (int32_t family : out.person.families)
    if (family != 0) ++out.spouse_count;
  for (int slot = 1; slot <= 8; ++slot) {
    const int32_t family = out.person.families[static_cast<size_t>(slot - 1)];
    if (family != 0) marriage(out, slot, family);
  }
}

void ParagraphBuilder::marriage(Paragraph& out, int slot, int32_t family) {
  SpouseSlot& spouse_slot = out.slots[static_cast<size_t>(slot)];
  if (!read_linked_marriage(family)) {
    // Nothing clears this before the next build, so later marriages lose their ordinal too: with
    // three links and the second unreadable, the first prints "(1)" and the third prints none.
    skip_ordinal_ = true;
    return;
  }
  // A full copy, so that the fields used below do not depend on what later reads leave in the
  // marriage buffer.
  const MARRREC m = sb.MARR;
  // The sex comes from the copied person, since the person buffer may by now hold someone else.
  const int32_t spouse_number = record_number(out.person.male ? m.wife : m.husband);
  if (!read_linked_person(spouse_number) || !usable_name(field(sb.PERSON.name))) {
    skip_ordinal_ = true;
    return;
  }
  const PersonCopy spouse = copy_person(spouse_number);
  spouse_slot = {spouse.name, spouse_number};
  spouse_written_ = true;
  const std::string place = linked_place_name(record_number(m.places[0]));

  // Only the first character of the word for no marks an unmarried couple; a blank field counts as
  // married.
  const bool married = m.married[0] != word(64).c_str()[0];
  if (!married) {
    const std::string w = rtrim(word(241));
    work_.put(w, static_cast<int>(w.size()) + 1);
    skip_ordinal_ = true;
  } else if (set_.word_style == 1) {
    work_.put(word(86), 3);
  } else {
    const std::string w = rtrim(word(258));
    work_.put(w, static_cast<int>(w.size()) + 1);
  }
  // The number is the slot, not a running count: links in slots 1 and 3 print "(1)" and "(3)".
  if (out.spouse_count > 1 && !skip_ordinal_) work_.put("(" + std::to_string(slot) + ")", 4);
  if (!all_blank(field(m.date))) work_.piece(trim(field(m.date)));
  if (!all_blank(place)) {
    const std::string p = rtrim(place);
    work_.put(word(87) + " " + p + ",", static_cast<int>(word(87).size() + p.size()) + 3);
  }
  footnote(code(m.sources[0]), std::string(m.citations[0], 18));
  if (married && set_.divorce_texts) {
    const char end = m.endkind[0];
    std::string t = end == 'D' || end == '1'   ? prog.DIVORCED[1]
                    : end == 'A' || end == '2' ? prog.DIVORCED[2]
                    : end == 'S' || end == '3' ? prog.DIVORCED[3]
                                               : std::string();
    // A year without a known end code still prints by itself, since the trim below removes the
    // leading blank.
    if (field(m.endyear) != "    ") t += " " + field(m.endyear);
    if (!t.empty()) work_.piece(trim(t));
  }
  work_.piece(rtrim(spouse.name));
  // The slot is already filled at this point, so a spouse whose details are left out still gets an
  // index page.
  if (ends_after_spouse_name(out, slot, family, m)) return;

  if (set_.record_numbers) {
    // A comma two places back closes the name. It is overwritten so that the number comes before
    // the comma, not after it.
    if (work_.at(work_.pos - 2) == ',') {
      work_.pos -= 2;
      work_.put_then_trimmed(" " + number_mark(spouse_number) + ",", 2);
    } else {
      work_.put_then_trimmed(number_mark(spouse_number) + ",", 2);
    }
  }
  bracket_reference(spouse);
  event(set_.birth, spouse.events[0]);
  christening(spouse);
  if (spouse.parents != 0) spouse_parents(spouse, out.person.male);
  // spouse_parents leaves a parent in the person buffer, so the spouse is read again. The text
  // below uses the copy, so a failed read prints a message and the paragraph goes on.
  if (!read_linked_person(spouse_number))
    platform::print("BREADCODE SPOUSE STAT=" + platform::number_text(sb.STAT));
  reference_and_title(spouse);
  later_events(spouse, set_.death);
}

// A parent of the spouse: the opening (or the lead after the father), the
// name, the record number; false when the parent is not there.
bool ParagraphBuilder::parent(int32_t number, const std::string& opening, const std::string& lead) {
  if (number <= 0 || !read_linked_person(number) || !usable_name(field(sb.PERSON.name))) return false;
  const std::string name = rtrim(fitted_name(field(sb.PERSON.name)));
  const std::string text = (lead.empty() ? opening : lead) + name;
  work_.put(text, static_cast<int>(text.size()));
  if (set_.record_numbers) work_.put_then_trimmed(" " + number_mark(number) + " ", 1);
  // The page the parent will stand on, estimated from what the paragraph
  // holds so far.
  const bool next_page = work_.pos / pages_.width + sb.LINECOUNT >= sb.LINESPERPAGE;
  record_index_page(pages_, number, static_cast<int16_t>(sb.PAGENO + (next_page ? 1 : 0)));
  return true;
}

void ParagraphBuilder::spouse_parents(const PersonCopy& spouse, bool person_male) {
  if (!read_linked_marriage(spouse.parents)) return;
  const int32_t father = record_number(sb.MARR.husband), mother = record_number(sb.MARR.wife);
  // The sex is that of the paragraph's person, so word 238 is used for a man's spouse and 239 for
  // a woman's.
  const std::string relation = rtrim(word(person_male ? 238 : 239));
  const std::string opening = "(" + relation + " " + rtrim(word(240)) + " ";
  const bool father_written = parent(father, opening, "");
  // After a written father the mother is joined on with word 241; without him she opens the
  // bracket herself. The bracket is closed when either was written, and with neither nothing is
  // printed.
  if (parent(mother, opening, father_written ? " " + rtrim(word(241)) + " " : "")) {
    work_.put_then_trimmed(") ", 2);
  } else if (father_written) {
    work_.put(") ", 2);
  }
}

}  // namespace rep
