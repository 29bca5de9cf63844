// The shared block: the one set of variables through which the system's
// routines talk to each other (record buffers, position blocks, key buffers,
// STAT, XCODE, WORD, the options, the field editor's variables...). One
// instance, `sb`; every program's start and every test begins with
// `sb = SharedBlock{}`.
//
// Arrays are indexed as the system numbers them: WORD[1] is word 1. They are
// declared one larger and element 0 is unused.
#pragma once
#include <string>
#include <vector>

struct SharedBlock {
  // ---- Words of the program's word file (WORD[1] = word 1).
  std::vector<std::string> WORD;

  // ---- The routines each program supplies under fixed names; the record
  // layer reaches them only through here.
  struct Hooks {
    void (*NAMECODE)() = nullptr;
    void (*OPTIONSCREENS)() = nullptr;
  } hooks;
};

extern SharedBlock sb;
