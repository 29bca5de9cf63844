// The shared block that the field editor's tests and test program start
// from: a fresh block with the editor's colours (form 14 on 4, field FORMB2
// 3, data 15), its cursor lines (CURSORLINE 6, 7, 0, 7)
// and ENTEROPT 1. Header only, so that a test program can use it without
// the test helpers' library.
#pragma once
#include <string>

#include "data/block.h"

namespace test_support {

inline void field_editor_block(const std::string& datapath) {
  sb = SharedBlock{};
  sb.FORMF = 14;
  sb.FORMB = 4;
  sb.FORMB2 = 3;
  sb.DATAF = 15;
  sb.CURSORLINE[1] = 6;
  sb.CURSORLINE[2] = 7;
  sb.CURSORLINE[3] = 0;
  sb.CURSORLINE[4] = 7;
  sb.ENTEROPT = 1;
  sb.DATAPATH = datapath;
}

}  // namespace test_support
