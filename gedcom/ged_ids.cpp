/*
 * Turns file identifiers into record numbers: a text first gets a slot, then the slot or numeric
 * identifier picks a map entry, which give_number fills once and afterwards returns unchanged.
 */
#include "gedcom/ged_ids.h"

#include <algorithm>

int32_t& IdMap::entry(int64_t id) {
  if (id < 0 || id >= kDirect) return hashed_[id];
  const auto index = static_cast<size_t>(id);
  if (index >= direct_.size()) {
    // Grown by doubling, so that identifiers arriving in rising order cost
    // a copy of the table only now and then.
    const size_t grown = std::max(index + 1, 2 * direct_.size());
    // With 6 entries, index 6 gives max(7, 12), so the table grows to 12.
    direct_.resize(std::min(grown, static_cast<size_t>(kDirect)), 0);
  }
  return direct_[index];
}

int32_t IdMap::number(int64_t id) const {
  if (id < 0 || id >= kDirect) {
    auto it = hashed_.find(id);
    return it == hashed_.end() ? 0 : it->second;
  }
  const auto index = static_cast<size_t>(id);
  return index < direct_.size() ? direct_[index] : 0;
}

int32_t TextSlots::slot(const std::string& text) {
  auto it = slots_.try_emplace(text, used() + 1).first;
  return it->second;
}

int32_t GETNUM(GedIds& ids, const std::string& text) { return ids.getnum.slot(text); }

int32_t GETNUMMAR(GedIds& ids, const std::string& text) { return ids.getnummar.slot(text); }

int32_t give_number(int32_t& entry, int32_t& next) {
  if (entry != 0) return entry;
  // 999999 itself is still given; next then stands at 1000000 and each new entry gets 0.
  if (next > kLargestRecordNumber) return 0;
  entry = next++;
  return entry;
}
