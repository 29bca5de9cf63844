// The identifier maps and tables of the GEDCOM import: they turn the
// identifier of an individual or family record of the file into the record
// number given to it in this database (0: none yet).
//
// Numeric identifiers (format 1) index the maps directly. Text identifiers
// (format 3) are first given a slot by GETNUM (persons) or GETNUMMAR
// (families); the slot indexes the map. Text identifiers are compared in
// full, so two different identifiers never share a slot.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct GedIds {
  // Person map: identifiers 0-17,000 in the first part; from 17,001 in the
  // second part at identifier - 17,000 (0-30,000 with numeric identifiers,
  // 0-10 with text identifiers).
  static constexpr int32_t kPersonFirst = 17000;
  static constexpr int32_t kPersonSecondNumeric = 30000;
  static constexpr int32_t kPersonSecondText = 10;
  // Family map: 0-24,000 with numeric identifiers, 0-17,000 with text ones.
  static constexpr int32_t kMarrNumeric = 24000;
  static constexpr int32_t kMarrText = 17000;
  // Text identifier tables: GETNUM uses slots 1-11,999 of its 12,000,
  // GETNUMMAR slots 1-5,000.
  static constexpr int32_t kGetnumSlots = 12000;
  static constexpr int32_t kGetnumUsable = 11999;
  static constexpr int32_t kGetnummarSlots = 5000;

  // No maps: every identifier lies outside them until an import
  // dimensions them.
  GedIds() = default;
  // The maps (and, for text identifiers, the tables) of an import with
  // numeric or with text identifiers.
  explicit GedIds(bool numeric);

  std::vector<int32_t> person_map_first, person_map_second, MARRMAP;
  std::vector<std::string> getnum_table, getnummar_table;  // slot 0 unused; "" free
  std::unordered_map<std::string, int32_t> getnum_index, getnummar_index;
  int32_t getnum_used = 0, getnummar_used = 0;
  bool warned = false;  // the format warning was shown in this import

  // The map entry of a person or family identifier (or slot), or nullptr
  // when it lies outside the map.
  int32_t* person_entry(int64_t index);
  int32_t* marr_entry(int64_t index);
};

// The slot of a text identifier: the slot that holds it, else the next free
// one. 0 when the table is full.
int32_t GETNUM(GedIds& ids, const std::string& text);
int32_t GETNUMMAR(GedIds& ids, const std::string& text);
