// The fixed-length records of the five record files, byte for byte. Text
// fields are left-justified and blank-padded; every record begins with its
// own record code (RECCODE), and every link field holds the code of the
// linked record (four NUL bytes, EMPTYKEY, for no link).
//
// Multi-slot fields are C arrays and therefore 0-based: places[0] is the
// place of event 1. Record data may hold NUL bytes: never treat a field as a
// C string.
#pragma once
#include <cstddef>

using RecCode = char[4];

// RLPERSON.DT5, 992 bytes. Events 1-5: birth, christening, death, burial,
// the fifth (user-named) event.
struct PERSONREC {
  char code[4];            //   0 own code; key 0
  char namecode[10];       //   4 name code (NAMECODE); key 1
  char name[40];           //  14 given names, surname, suffixes; key 2
  char text2[40];          //  54 second text: written blank, never read
  char reference[15];      //  94 the user's reference; key 3 (null value blank)
  char places[5][4];       // 109 locations of events 1-5
  char sources[6][4];      // 129 sources of events 1-5; slot 6 reference/title group
  char citations[6][20];   // 153 per source slot: 1-18 page, 19 quality, 20 unused
  char dates[5][15];       // 273 birth, christening, death, burial, fifth event
  char title[25];          // 348 title or occupation
  char sex[1];             // 373 word 48, word 49, or "?"
  char parents[4];         // 374 marriage in which the person is a child
  char families[8][4];     // 378 own marriages (husband or wife)
  char notes[7][78];       // 410 note lines 1-7
  char stamp[11];          // 956 insert date stamp (STAMPDATE)
  char reserved967[1];     // 967 blank at insert
  char reserved968[4];     // 968 EMPTYKEY at insert
  char reserved972[4];     // 972 EMPTYKEY at insert
  char mail[4];            // 976 mail record
  char parents2[4];        // 980 second parents' family
  char reserved984[1];     // 984 blank in imported records
  char reserved985[1];     // 985 blank in imported records
  char reserved986[5];     // 986 blank at insert
  char endbyte[1];         // 991 "*"
};
static_assert(sizeof(PERSONREC) == 992);
static_assert(offsetof(PERSONREC, reference) == 94);
static_assert(offsetof(PERSONREC, dates) == 273);
static_assert(offsetof(PERSONREC, notes) == 410);
static_assert(offsetof(PERSONREC, stamp) == 956);
static_assert(offsetof(PERSONREC, mail) == 976);

// RLMARR.DT5, 242 bytes. The 24 children form one list across the four
// unbound bytes at offset 165: use marriage_child().
struct MARRREC {
  char code[4];            //   0 own code (FMARRCODE); key 0
  char husband[4];         //   4
  char wife[4];            //   8
  char date[15];           //  12 marriage date
  char date2[15];          //  27 second dated event (place slot 2); not exported
  char places[2][4];       //  42 marriage place, place of the second date
  char citations[3][20];   //  50 per source slot
  char sources[3][4];      // 110 slot 1 the source of the marriage
  char married[1];         // 122 word 64 = not married
  char endkind[1];         // 123 "D"/"1" divorced, "A"/"2" annulled, "S"/"3" separated
  char endyear[4];         // 124 year of the end
  char reserved128[4];     // 128 blank at insert
  char reserved132[1];     // 132 blank at insert
  char children1[8][4];    // 133 children 1-8
  char unbound165[4];      // 165 bound to no field
  char children2[16][4];   // 169 children 9-24
  char stamp[8];           // 233 first 8 characters of STAMPDATE
  char endbyte[1];         // 241 "*"
};
static_assert(sizeof(MARRREC) == 242);
static_assert(offsetof(MARRREC, children1) == 133);
static_assert(offsetof(MARRREC, children2) == 169);
static_assert(offsetof(MARRREC, stamp) == 233);

// Child slot k (1-24) of a marriage: the 24th is at offset 229.
inline char* marriage_child(MARRREC& m, int k) {
  return k <= 8 ? m.children1[k - 1] : m.children2[k - 9];
}
inline const char* marriage_child(const MARRREC& m, int k) {
  return k <= 8 ? m.children1[k - 1] : m.children2[k - 9];
}

// RLLOCATE.DT5, 47 bytes.
struct LOCREC {
  char code[4];    //  0 own code; key 0
  char name[40];   //  4 place name; key 1, unique, case-folded
  char blanks[2];  // 44
  char endbyte[1]; // 46 "*"
};
static_assert(sizeof(LOCREC) == 47);

// RLSOURCE.DT5, 241 bytes.
struct SOURCEREC {
  char code[4];     //   0 own code; key 0
  char text[234];   //   4 three lines of 78; key 1 = first 40 characters
  char blanks[2];   // 238
  char endbyte[1];  // 240 "*"
};
static_assert(sizeof(SOURCEREC) == 241);

// RLMAIL.DT5, 265 bytes.
struct MAILREC {
  char code[4];       //   0 own code; key 0
  char key[10];       //   4 mail key; key 1 (blank here)
  char lines[6][40];  //  14 lines 1-5 the postal address, 6 the telephone
  char blanks[10];    // 254
  char endbyte[1];    // 264 "*"
};
static_assert(sizeof(MAILREC) == 265);
