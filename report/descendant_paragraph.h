// The paragraph of a person in the descendant reports (the register report
// and the outline book): the person's name, record number and reference, the
// birth and christening, the reference and title, every marriage with the
// spouse's data and parents, the death, burial and fifth event (after the
// first name again when a spouse was named), and the notes. The builder is
// the same for both reports; where they differ it asks its report (the
// register report's cross-references, the sentence end before the repeated
// first name, the notes).
//
// A record that cannot be read is no link: a marriage, spouse, parent or
// place that is not there is left out, so the paragraph never shows what the
// buffer held from another record.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/records.h"
#include "report/footnote_file.h"
#include "report/report_pages.h"
#include "report/work_text.h"

namespace rep {

// An event word or label and how far the write position moves after it.
struct EventWord {
  std::string text;
  int advance = 1;
};

// The answers to the questions that the paragraph reads.
struct ParagraphSettings {
  int word_style = 1;         // 1 abbreviations, 2 whole words
  EventWord birth, death;     // the birth and death words of the word style
  EventWord full_death;       // the death word after a repeated first name
  EventWord burial;           // the burial word or the typed label
  int notes_mode = 0;         // 0 none, 1 all, 2 starred lines, 3 after the paragraph
  bool spouse_notes = false;
  bool spouse_notes_new_line = false;
  bool record_numbers = false;
  int christening_mode = 0;   // 0 no, 1 yes, 2 only without birth date and place
  std::string christening_label;
  bool burial_included = true;
  bool fifth_included = false;
  std::string fifth_label;    // the position moves on by its length + 1
  bool divorce_texts = false;
  int reference_mode = 0;     // 0 no, 1 with the label, 2 in brackets after the name
  std::string reference_label;
  bool title_shown = false;
  std::string title_label;
  bool footnotes = false;
};

// An event of a person as the paragraph prints it.
struct Event {
  std::string date;    // 15 characters
  std::string place;   // the location's name, 40 characters (blank: none)
  std::string source;  // the source's record code, 4 bytes
  std::string detail;  // the first 18 characters of the citation
  bool present() const;
};

// The fields of a person record the paragraph uses, copied before the
// builder reads other records into the person buffer.
struct PersonCopy {
  int32_t number = 0;
  std::string name;         // fitted to 40 characters (surname marks removed)
  bool male = false;
  std::string title, reference;
  int32_t parents = 0;
  std::array<int32_t, 8> families{};
  std::array<Event, 5> events;  // birth, christening, death, burial, fifth event
  std::string source6, detail6;  // the reference and title group
  std::array<std::string, 7> notes;
};

// The person in the person buffer; the event places are read.
PersonCopy copy_person(int32_t number);

// The first name of a fitted name: up to the first blank from its fourth
// character on, at most 30 characters.
std::string first_name(const std::string& fitted);

// A marriage slot (1-8) of the person whose paragraph was built.
struct SpouseSlot {
  std::string name;    // the spouse's fitted name, blank: none
  int32_t number = 0;  // the spouse written for the slot, 0: none
};

// What the builder made besides the text: the person, the spouses written
// per marriage slot and the number of filled marriage slots.
struct Paragraph {
  PersonCopy person;
  std::array<SpouseSlot, 9> slots;
  int spouse_count = 0;
};

// Page numbers for the name index are kept when an index is wanted and the
// output is not the display.
bool index_pages_kept(const ReportPages& pages);
// Page `page` for person `person`, when page numbers are kept.
void record_index_page(const ReportPages& pages, int32_t person, int16_t page);
// The current page for the paragraph's person and every spouse written.
void record_paragraph_pages(const ReportPages& pages, const Paragraph& p);

class ParagraphBuilder {
 public:
  ParagraphBuilder(const ParagraphSettings& set, WorkText& work, FootnoteFile& footnotes, const ReportPages& pages)
      : set_(set), work_(work), footnotes_(footnotes), pages_(pages) {}
  virtual ~ParagraphBuilder() = default;

  // Builds the text of person `number`, whose record is in the person
  // buffer, into the work text behind what it holds.
  void build(int32_t number, Paragraph& out);

 protected:
  // After the name, record number and bracketed reference: true ends the
  // paragraph there.
  virtual bool ends_before_birth(Paragraph&) { return false; }
  // After the spouse's name of the marriage in slot `slot` (record `family`,
  // `m`): true leaves out the rest of that marriage.
  virtual bool ends_after_spouse_name(Paragraph&, int /*slot*/, int32_t /*family*/, const MARRREC& /*m*/) {
    return false;
  }
  // How the sentence is closed before the first name is repeated after the
  // marriages.
  virtual SentenceEnd before_repeated_name() const = 0;
  // The notes inside the paragraph (notes modes 1 and 2).
  virtual void notes(const Paragraph&) {}

  const ParagraphSettings& set_;
  WorkText& work_;

 private:
  void footnote(const std::string& source, const std::string& detail);
  void event(const EventWord& w, const Event& e);
  void christening(const PersonCopy& p);
  void bracket_reference(const PersonCopy& p);
  void reference_and_title(const PersonCopy& p);
  void later_events(const PersonCopy& p, const EventWord& death);
  void marriages(Paragraph& out);
  void marriage(Paragraph& out, int slot, int32_t family);
  void spouse_parents(const PersonCopy& spouse, bool person_male);
  bool parent(int32_t number, const std::string& opening, const std::string& lead);

  FootnoteFile& footnotes_;
  const ReportPages& pages_;
  bool skip_ordinal_ = false;
  bool spouse_written_ = false;
};

}  // namespace rep
