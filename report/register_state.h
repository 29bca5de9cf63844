// The register report's settings and the state its parts share: the
// questions (register_questions.cpp), the paragraph builder
// (register_paragraph.cpp) with its notes (register_notes.cpp), the walk
// over the generations with the numbering and the children lists
// (register_walk.cpp), and the report's start and end (register_report.cpp).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/footnote_file.h"
#include "report/report_pages.h"
#include "report/spill_file.h"
#include "report/work_text.h"
#include "shared/descendant_walk.h"

namespace rep::reg {

// An event word or label and how far the write position moves after it.
struct EventWord {
  std::string text;
  int advance = 1;
};

struct Settings {
  int generations = 20;       // 2-20
  int name_style = 1;         // children lines: 1 first name, 2 given names, 3 whole name
  int word_style = 1;         // 1 abbreviations, 2 whole words
  EventWord birth, death;     // the birth and death words of the word style
  EventWord full_death;       // the death word after a repeated first name
  EventWord burial;           // the burial word or the typed label
  int notes_mode = 0;         // 0 none, 1 all, 2 starred lines, 3 after the paragraph
  bool spouse_notes = false;
  bool spouse_notes_new_line = false;
  int heading_style = 1;      // 1 ordinals, 2 word 235
  bool record_numbers = false;
  int christening_mode = 0;   // 0 no, 1 yes, 2 only without birth date and place
  std::string christening_label;
  bool burial_included = true;
  bool fifth_included = false;
  std::string fifth_label;
  bool divorce_texts = false;
  int reference_mode = 0;     // 0 no, 1 with the label, 2 in brackets after the number
  std::string reference_label;
  bool title_shown = false;
  std::string title_label;
  bool spouse_headings = false;
  bool modified_numbering = false;
  bool footnotes = false;
  int16_t first_page = 1;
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

// A marriage slot (1-8) of the person being printed.
struct SpouseSlot {
  bool listed_elsewhere = false;  // the marriage's children are listed under another paragraph
  std::string name;               // the spouse's fitted name (numbered paragraphs), blank: none
  int32_t number = 0;             // the spouse written for the slot, 0: none
};

// One column of a children table: the child and the parent's marriage slot.
using Child = descent::ListedChild;
using descent::kChildColumns;
using ChildrenTable = descent::ChildList;  // columns 1-30

// A person of a generation list and the number given in the children list.
struct Queued {
  int32_t person = 0;
  int16_t number = 0;
};

// What the builder made besides the text: the person, the spouses written
// per marriage slot, the number of filled marriage slots, and whether the
// paragraph ended as a cross-reference.
struct Paragraph {
  PersonCopy person;
  std::array<SpouseSlot, 9> slots;
  int spouse_count = 0;
  bool crossref = false;
};

struct Report {
  Settings set;
  ReportPages pages{output::ReportKind::kRegister};
  WorkText work;
  SpillFile spill;
  FootnoteFile footnotes;

  // Paragraph numbers under which the children of each marriage were listed.
  std::unordered_map<int32_t, int16_t> crossref;
  Paragraph numbered;  // the numbered paragraph whose children are being listed

  int16_t paragraph = 1;    // the paragraph being written
  int16_t next_number = 2;  // the number the next numbered child gets
  int generation = 1;
  int last_generation = 20;  // children of persons in earlier generations continue
  size_t list_size = 4000;
  std::vector<Queued> next;  // the next generation
  bool list_full = false;    // the next generation could not take a child
  int set_aside_top_lines = 0;

  bool recording() const;
};

// Page p for person r in the name index's page table (not on the display,
// only when an index is wanted).
void record_index_page(const Report& r, int32_t person, int16_t page);

// ---- The questions (register_questions.cpp). After the start person:
// every question of the settings; false when the report ends (F7 or Esc).
// The first page's top is written at the end.
bool ask_questions(Report& r);

// ---- The paragraph (register_paragraph.cpp). Builds the text of person
// `number`, whose record is in the person buffer, into r.work behind what
// the work text holds (a numbered paragraph's number): name, events,
// marriages with spouses and their parents, notes. `in_list`: a child inside
// a children list, whose paragraph neither enters its marriages into the
// cross-reference table nor marks them as listed elsewhere.
Paragraph build_paragraph(Report& r, int32_t number, bool in_list);
// The first name of a fitted name: up to the first blank from its fourth
// character on, at most 30 characters.
std::string first_name(const std::string& fitted);

// ---- Notes (register_notes.cpp): into the paragraph (notes modes 1 and 2),
// and printed line by line after it (notes mode 3) with an indent.
void paragraph_notes(Report& r, const Paragraph& p);
void notes_after(Report& r, const Paragraph& p, const std::string& indent);
// The spouse's first name before the spouse's notes: up to its first blank,
// or its first 7 characters when it begins with a blank or has none; ":".
std::string spouse_heading(const std::string& fitted);

// ---- The walk (register_walk.cpp). The children table of a person is
// descent::list_children of the person's record.
// The start person's paragraph, then the generations 2 to the last.
void walk(Report& r, int32_t start, const ChildrenTable& start_children);

}  // namespace rep::reg
