// The identifier maps and tables of the GEDCOM import: they turn the
// identifier of an individual or family record of the file into the record
// number given to it in this database (0: none yet).
//
// Numeric identifiers (format 1) index the maps directly. Text identifiers
// (format 3) are first given a slot by GETNUM (persons) or GETNUMMAR
// (families); the slot indexes the map. Text identifiers are compared in
// full, so two different identifiers never share a slot.
//
// The maps and tables grow as identifiers arrive, whatever their values, so
// that a file of any size can be imported; what bounds an import is the
// largest record number it may give (kLargestRecordNumber).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The largest record number an import gives to a person or a family: the
// number texts of persons (note file names, the import log) hold 6 digits.
constexpr int32_t kLargestRecordNumber = 999999;

// Largest numeric identifier: every whole number up to it has its own value
// (identifiers are read as numbers, which tell larger ones apart no more).
constexpr int64_t kLargestIdentifier = int64_t{1} << 53;

// A map from identifiers to record numbers that grows as identifiers arrive.
// Identifiers from 0 to below kDirect index a table directly; larger ones,
// which leave most of the range unused, are hashed.
class IdMap {
 public:
  static constexpr int64_t kDirect = int64_t{1} << 22;

  // The entry of `id` (0 when it has no number yet), made when new. The
  // reference holds until the next call of entry().
  int32_t& entry(int64_t id);
  // The number of `id`; 0 when it has none.
  int32_t number(int64_t id) const;

 private:
  std::vector<int32_t> direct_;
  std::unordered_map<int64_t, int32_t> hashed_;
};

// The slots of text identifiers: 1, 2, 3... in the order in which the
// identifiers first appear, as a search of the table from slot 1 for "the
// text or the first free slot" gives them.
class TextSlots {
 public:
  int32_t slot(const std::string& text);
  int32_t used() const { return static_cast<int32_t>(slots_.size()); }

 private:
  std::unordered_map<std::string, int32_t> slots_;
};

struct GedIds {
  IdMap PERSONMAP, MARRMAP;    // indexed by identifier or slot
  TextSlots getnum, getnummar;  // the tables of GETNUM and GETNUMMAR
  bool warned = false;          // the format warning was shown in this import
};

// The slot of a text identifier: the slot that holds it, else the next free one.
int32_t GETNUM(GedIds& ids, const std::string& text);
int32_t GETNUMMAR(GedIds& ids, const std::string& text);

// The record number of map entry `entry`: its own, or when it has none `next`,
// which then grows by 1. 0, with nothing changed, when that number would pass
// kLargestRecordNumber.
int32_t give_number(int32_t& entry, int32_t& next);
