#include "gedcom/ged_ids.h"

GedIds::GedIds(bool numeric)
    : person_map_first(kPersonFirst + 1, 0),
      person_map_second((numeric ? kPersonSecondNumeric : kPersonSecondText) + 1, 0),
      MARRMAP((numeric ? kMarrNumeric : kMarrText) + 1, 0) {
  if (!numeric) {
    getnum_table.assign(kGetnumSlots + 1, std::string());
    getnummar_table.assign(kGetnummarSlots + 1, std::string());
  }
}

namespace {
int32_t* entry_in(std::vector<int32_t>& map, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(map.size())) return nullptr;
  return &map[static_cast<size_t>(index)];
}

// Slots are taken from 1 upward in the order the identifiers first appear,
// as a linear search for "the text or the first free slot" would give them;
// the index only spares the search.
int32_t slot_of(std::vector<std::string>& table, std::unordered_map<std::string, int32_t>& index,
                int32_t& used, int32_t usable, const std::string& text) {
  auto it = index.find(text);
  if (it != index.end()) return it->second;
  if (used >= usable || static_cast<size_t>(used) + 1 >= table.size()) return 0;
  ++used;
  table[static_cast<size_t>(used)] = text;
  index.emplace(text, used);
  return used;
}
}  // namespace

int32_t* GedIds::person_entry(int64_t index) {
  return index <= kPersonFirst ? entry_in(person_map_first, index)
                               : entry_in(person_map_second, index - kPersonFirst);
}

int32_t* GedIds::marr_entry(int64_t index) { return entry_in(MARRMAP, index); }

int32_t GETNUM(GedIds& ids, const std::string& text) {
  return slot_of(ids.getnum_table, ids.getnum_index, ids.getnum_used, GedIds::kGetnumUsable, text);
}

int32_t GETNUMMAR(GedIds& ids, const std::string& text) {
  return slot_of(ids.getnummar_table, ids.getnummar_index, ids.getnummar_used,
                 GedIds::kGetnummarSlots, text);
}
