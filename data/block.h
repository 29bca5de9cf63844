// The shared block: the one set of variables through which the system's
// routines talk to each other (record buffers, position blocks, key buffers,
// STAT, XCODE, WORD, the options, the field editor's variables...). One
// instance, `sb`; every program's start and every test begins with
// `sb = SharedBlock{}`.
//
// Arrays are indexed as the system numbers them: WORD[1] is word 1. They are
// declared one larger and element 0 is unused.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"

struct SharedBlock {
  // ---- Words of the program's word file (WORD[1] = word 1).
  std::vector<std::string> WORD;

  // ---- The routines each program supplies under fixed names; the record
  // layer reaches them only through here.
  struct Hooks {
    void (*NAMECODE)() = nullptr;
    void (*OPTIONSCREENS)() = nullptr;
  } hooks;

  // ---- Record files and the record manager's parameters. File n (1-5):
  // persons, marriages, locations, sources, mail.
  PERSONREC PERSON{};
  MARRREC MARR{};
  LOCREC LOC{};
  SOURCEREC SOURCE{};
  MAILREC MAIL{};
  std::string POSBLK[6];       // position blocks, 128 bytes each
  int16_t RECLEN[6] = {};      // record lengths (also every call's data length)
  std::string KEYBUF[6];       // key buffers
  int16_t KEYNO[5] = {};       // key numbers 0-3 at KEYNO[1]..KEYNO[4]
  int16_t OPGETEQUAL = 0;      // 5; a caller may set 9 around FINDSOURCE
  int16_t OPGETNEXT = 0;       // 6
  int16_t OPENMODE = 0;        // 0 normal, -1 accelerated
  std::string EMPTYKEY;        // four NUL bytes
  char* NFCB1 = nullptr;       // the buffers handed to the record manager:
  char* NFCB3 = nullptr;       //   persons, marriages, locations, sources, mail
  char* NFCB4 = nullptr;
  char* NFCB5 = nullptr;
  char* NFCB6 = nullptr;
  int16_t STAT = 0;            // status of the last record-manager call
  int32_t XCODE = 0;           // the current record number

  // ---- Options (options file).

  // ---- Record layer state (opening, next free numbers, person search).

  // ---- Field editor and screens.

  // ---- Output devices and reports.

  // ---- GEDCOM import and export.
};

extern SharedBlock sb;
