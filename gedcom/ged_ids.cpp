#include "gedcom/ged_ids.h"

void GedIds::setup(bool numeric) {
  person_map_first.assign(kPersonFirst + 1, 0);
  person_map_second.assign((numeric ? kPersonSecondNumeric : kPersonSecondText) + 1, 0);
  MARRMAP.assign((numeric ? kMarrNumeric : kMarrText) + 1, 0);
  getnum_table.clear();
  getnummar_table.clear();
  getnum_index.clear();
  getnummar_index.clear();
  getnum_used = getnummar_used = 0;
  if (!numeric) {
    getnum_table.assign(kGetnumSlots + 1, std::string());
    getnummar_table.assign(kGetnummarSlots + 1, std::string());
  }
  warned = false;
}

int32_t* GedIds::person_entry(int64_t index) {
  if (index < 0) return nullptr;
  if (index <= kPersonFirst) return &person_map_first[static_cast<size_t>(index)];
  int64_t k = index - kPersonFirst;
  if (k >= static_cast<int64_t>(person_map_second.size())) return nullptr;
  return &person_map_second[static_cast<size_t>(k)];
}

int32_t* GedIds::marr_entry(int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(MARRMAP.size())) return nullptr;
  return &MARRMAP[static_cast<size_t>(index)];
}

namespace {
// Slots are taken from 1 upward in the order the identifiers first appear,
// as a linear search for "the text or the first free slot" would give them;
// the index only spares the search.
int32_t slot_of(std::vector<std::string>& table, std::unordered_map<std::string, int32_t>& index,
                int32_t& used, int32_t usable, const std::string& text) {
  auto it = index.find(text);
  if (it != index.end()) return it->second;
  if (used >= usable) return 0;
  ++used;
  table[static_cast<size_t>(used)] = text;
  index.emplace(text, used);
  return used;
}
}  // namespace

int32_t GETNUM(GedIds& ids, const std::string& text) {
  return slot_of(ids.getnum_table, ids.getnum_index, ids.getnum_used, GedIds::kGetnumUsable, text);
}

int32_t GETNUMMAR(GedIds& ids, const std::string& text) {
  return slot_of(ids.getnummar_table, ids.getnummar_index, ids.getnummar_used,
                 GedIds::kGetnummarSlots, text);
}
