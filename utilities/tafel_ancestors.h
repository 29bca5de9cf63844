// The ancestors of the Tiny Tafel writer and their surname groups.
//
// The ancestors are found breadth first by their Ahnentafel numbers (the
// start person 1, the father of n 2n, the mother 2n + 1), so that they come
// in the order of their generations. Each ancestor with a surname becomes an
// entry; the entries sorted by surname (those of one surname keeping their
// ancestor order) fall into groups of one surname, and each group takes its
// representative: the entry with the earliest birth year.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "utilities/tafel_tables.h"

namespace util {

// The entries of the ancestors of person `start` that have a surname, in
// the order they were found; each record number read is shown at column 38
// of the cursor's row.
std::vector<TafelEntry> find_ancestors(int32_t start);
// An entry as the screen lists it: the record number (6 characters), the
// surname, the code and the year.
std::string entry_text(const TafelEntry& e);
// Sorted by surname; entries of one surname keep their order.
void sort_by_surname(std::vector<TafelEntry>& entries);
// The groups of the sorted entries with their representatives, each taking
// the representative's year as its earliest year. False when the entries
// hold more surnames than the group table.
bool make_groups(const std::vector<TafelEntry>& sorted, std::vector<SurnameGroup>& groups);

}  // namespace util
