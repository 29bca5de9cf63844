// The work file of the ancestral lines and the walk that fills it.
#include "utilities/relation_lines.h"

#include <string>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/sound.h"

using platform::print_at;
using text::blanks;
using text::pad;
using text::word;

namespace util {

namespace {

constexpr int kFieldWidth = 6, kRecordLength = 122, kRecords = 1500;
// A channel of its own: the chart opens the report output channel (2) while
// the work file is open.
constexpr int kWorkChannel = 3;

std::string line_end() { return pad(sb.LINEEND, 2); }

std::string blank_record() { return blanks(kLinePersons * kFieldWidth) + line_end(); }

void blank_row(int row) { print_at(row, 1, blanks(80)); }

}  // namespace

void prepare_work_file(WorkFile& file) {
  file.name = sb.DATAPATH + "RLTEMPR.DTA";
  file.channel = kWorkChannel;
  print_at(1, 1, word(479));
  try {
    platform::file_open(file.name, platform::FileMode::kRandom, file.channel, kRecordLength);
    blank_lines(file, 1, kRecords);
  } catch (const platform::RuntimeError& e) {
    // A data directory this user may only read (another user's, a read-only
    // medium): RLTEMPR.DTA cannot be made there (53), or one that is there
    // opens for reading only (70). The lines go to a work file of the
    // calculator's own, which goes when it is closed.
    if (e.code != platform::kErrorFileNotFound && e.code != platform::kErrorPermissionDenied) throw;
    platform::file_close_after_failure(file.channel);
    file.name.clear();
    platform::file_open_temporary(file.channel, kRecordLength);
    blank_lines(file, 1, kRecords);
  }
  print_at(1, 1, blanks(40));
}

void write_line(const WorkFile& file, int record, const AncestralLine& line) {
  std::string bytes;
  for (int i = 1; i <= kLinePersons; ++i) {
    const int32_t n = line[static_cast<size_t>(i)];
    bytes += pad(n == 0 ? "" : std::to_string(n), kFieldWidth);
  }
  platform::file_put(file.channel, record, bytes + line_end());
}

AncestralLine read_line(const WorkFile& file, int record) {
  std::string bytes(kRecordLength, ' ');
  platform::file_get(file.channel, record, bytes);
  AncestralLine line{};
  for (int i = 1; i <= kLinePersons; ++i)
    line[static_cast<size_t>(i)] = static_cast<int32_t>(
        platform::parse_number(bytes.substr(static_cast<size_t>((i - 1) * kFieldWidth), kFieldWidth)));
  return line;
}

void blank_lines(const WorkFile& file, int first, int count) {
  const std::string blank = blank_record();
  for (int r = first; r < first + count; ++r) platform::file_put(file.channel, r, blank);
}

void remove_work_file(WorkFile& file) {
  if (file.channel == 0) return;
  platform::file_close(file.channel);
  file.channel = 0;
  if (!file.name.empty()) platform::file_delete(file.name);
}

bool read_parents_family() {
  const char* family = sb.PERSON.parents;
  if (empty_link(family)) return false;
  sb.XCODE = record_number(family);
  GETMARR();
  return sb.STAT == 0;
}

int write_ancestral_lines(const WorkFile& file, int32_t person, int offset) {
  print_at(12, 1, word(297));
  platform::print_line();
  platform::print_line();
  const int row = platform::cursor_row();

  AncestralLine line{};
  line[1] = person;
  int cur = 1, nxt = 2;  // the person worked on; the next free position
  int rec = 1;           // the line being completed
  int pend = 2;          // the next free record for a pending mother line
  for (;;) {
    // One step: the parents of the person at position cur.
    sb.XCODE = line[static_cast<size_t>(cur)];
    BREADCODE();
    platform::locate(row, 5);
    platform::print(word(298) + platform::number_text(rec) + word(299) + platform::number_text(sb.XCODE) +
                    blanks(5));
    bool added = false;
    if (sb.STAT == 0 && read_parents_family()) {
      const int32_t father = record_number(sb.MARR.husband), mother = record_number(sb.MARR.wife);
      if (father > 0) {
        line[static_cast<size_t>(nxt++)] = father;
        added = true;
      }
      if (mother > 0) {
        if (!added) {
          line[static_cast<size_t>(nxt++)] = mother;
          added = true;
        } else if (pend <= kLinesPerPerson) {
          AncestralLine branch{};
          for (int i = 1; i <= cur; ++i) branch[static_cast<size_t>(i)] = line[static_cast<size_t>(i)];
          branch[static_cast<size_t>(cur + 1)] = mother;
          write_line(file, pend + offset, branch);
          ++pend;
        }
      }
    }
    if (added && nxt <= kLinePersons) {
      ++cur;
      continue;
    }
    // The line is complete: the next pending line (one that already has 20
    // persons is complete as it was written), or the end.
    write_line(file, rec + offset, line);
    ++rec;
    for (; rec < pend; ++rec) {
      line = read_line(file, rec + offset);
      cur = line_length(line);
      nxt = cur + 1;
      if (cur < kLinePersons) break;
    }
    if (rec == pend) break;
  }
  if (pend == kLinesPerPerson + 1) {
    platform::beep();
    print_at(row + 1, 1, word(302));
    platform::pause_seconds(3);
  }
  for (int r = 12; r <= 15; ++r) blank_row(r);
  platform::locate(16, 1);
  return rec - 1;
}

}  // namespace util
