// Person and marriage records with their links, for tests of the routines
// that follow links: records of blanks whose every link is empty (four NUL
// bytes), filled in by the test, and inserted with the record layer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"

namespace test_support {

// A link field set to the code of record n (0: the empty link).
void set_link(char* field, int32_t n);
// The record number a link field holds.
int32_t link_of(const char* field);

// A person with the name and sex, every other text blank, every link empty
// and the end byte "*".
PERSONREC blank_person(const std::string& name = "", char sex = ' ');
// A marriage of husband and wife with the children in slots 1, 2, ...;
// every other link empty, texts blank, the end byte "*".
MARRREC blank_marriage(int32_t husband = 0, int32_t wife = 0, const std::vector<int32_t>& children = {});

// INSERTMARR, INSERTLOC and INSERTSOURCE of record n; each returns STAT. A
// location or source is its text (blank-padded or cut to 40 and 234
// characters), blanks and the end byte "*".
int insert_marriage(int32_t n, const MARRREC& m);
int insert_location(int32_t n, const std::string& name);
int insert_source(int32_t n, const std::string& text);

// Record n as stored (BREADCODE, GETMARR).
PERSONREC stored_person(int32_t n);
MARRREC stored_marriage(int32_t n);
// The child links of a marriage as numbers, up to the last child that is not empty.
std::vector<int32_t> children_of(const MARRREC& m);

}  // namespace test_support
