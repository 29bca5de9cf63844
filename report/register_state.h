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

#include "report/descendant_paragraph.h"
#include "report/footnote_file.h"
#include "report/paragraph_notes.h"
#include "report/report_pages.h"
#include "report/spill_file.h"
#include "report/work_text.h"
#include "shared/descendant_walk.h"

namespace rep::reg {

struct Settings : ParagraphSettings {
  int generations = 20;       // 2-20
  int name_style = 1;         // children lines: 1 first name, 2 given names, 3 whole name
  int heading_style = 1;      // 1 ordinals, 2 word 235
  bool spouse_headings = false;
  bool modified_numbering = false;
  int16_t first_page = 1;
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

// A register paragraph: besides what the builder makes, whether it ended
// as a cross-reference, and per marriage slot whether the marriage's
// children are listed under another paragraph.
struct Paragraph : rep::Paragraph {
  bool crossref = false;
  std::array<bool, 9> listed_elsewhere{};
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
};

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

// ---- Notes (register_notes.cpp): how the register report brings notes into
// a paragraph (a line "$$name" names a note text file), and the notes printed
// line by line after it (notes mode 3) after an indent and the margin.
extern const NoteRules kRegisterNotes;
void notes_after(Report& r, const Paragraph& p, const std::string& indent);

// ---- The walk (register_walk.cpp). The children table of a person is
// descent::list_children of the person's record.
// The start person's paragraph, then the generations 2 to the last.
void walk(Report& r, int32_t start, const ChildrenTable& start_children);

}  // namespace rep::reg
