#include "report/footnote_file.h"

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_links.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/files.h"
#include "report/report_records.h"

using text::pad;

namespace rep {

namespace {

constexpr const char* kFileName = "RL_FOOT.DTA";
constexpr int kSourceLength = 7;

std::string file_name() { return sb.DATAPATH + kFileName; }

}  // namespace

void FootnoteFile::open() {
  const std::string name = file_name();
  on_work_file(name, [&] {
    // A file that is there and that this user may only read would be opened
    // for reading, and the first footnote could not be put into it: it is
    // refused now, before the report has written anything.
    if (platform::read_only_for_user(name)) platform::runtime_error(platform::kErrorPermissionDenied);
    channel_.open(name, platform::FileMode::kRandom, kFootRecordLength);
  });
  next_ = 1;
  made_.clear();
}

int FootnoteFile::number_for(const char* source_code, std::string_view citation) {
  if (!is_open()) return 0;
  const int32_t source = record_number(source_code);
  if (!read_linked_source(source) || text::all_blank(field(sb.SOURCE.text))) return 0;
  const std::string detail = pad(text::left(citation, kFootDetailLength), kFootDetailLength);
  const auto key = std::make_pair(source, detail);
  if (const auto found = made_.find(key); found != made_.end()) return found->second;
  const int n = next_;
  on_work_file(file_name(), [&] {
    platform::file_put(channel_.number(), n, pad(platform::str_number(source), kSourceLength) + detail);
  });
  made_.emplace(key, n);
  ++next_;
  return n;
}

Footnote FootnoteFile::read(int n) {
  std::string record(kFootRecordLength, ' ');
  on_work_file(file_name(), [&] { platform::file_get(channel_.number(), n, record); });
  Footnote f;
  f.source = whole_number(record.substr(0, kSourceLength));
  f.detail = record.substr(kSourceLength, kFootDetailLength);
  return f;
}

void FootnoteFile::close() {
  on_work_file(file_name(), [&] { channel_.close(); });
}

void FootnoteFile::close_and_delete() {
  close();
  on_work_file(file_name(), [] { platform::file_delete(file_name()); });
}

}  // namespace rep
