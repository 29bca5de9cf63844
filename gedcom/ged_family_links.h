// The family links an individual record gives the person in sb.PERSON.
#pragma once
#include <string>

// Stores a family link: the parents' family (`own` false), or the next of
// the eight own families, slot `own_family_counter`, which then grows by 1,
// unless the person lists that family already; a ninth is refused with word
// 210.
void store_family_link(int& own_family_counter, bool own, const std::string& code);
