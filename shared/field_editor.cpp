// The one-line field editor and its Alt-key macros.
//
// FIELDINPUT edits sb.FIELDTEXT in place on the screen. Keys come from the
// keyboard buffer in the PC's form (one character, or NUL and an extended
// code); the mouse stands in for the arrows, Tab and Shift-Tab. The loop
// polls both and, when neither has anything, hands control to the platform
// (wait_input) instead of spinning.
//
// ALTKEYS.DT5 holds the 38 macros: record r (81 bytes) is slot r, its text
// (78 bytes, ended by the first "<"), the flag "*" and CR LF.
#include "shared/field_editor.h"

#include <cstdint>
#include <string>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "shared/low_level.h"
#include "shared/packed_screen.h"
#include "shared/system_screens.h"

using text::all_blank;
using text::mid;
using text::rtrim;

std::string ALTMACRO[39];

namespace {

constexpr int kAltKeysChannel = 7;
constexpr int kAltKeyRecordLength = 81;
constexpr int kAltMacroLength = 78;
constexpr int kAltKeySlots = 38;
// A file this short cannot hold all 38 records: it is rewritten.
constexpr int64_t kAltKeysShortFile = kAltKeySlots * kAltKeyRecordLength - 1;  // 3077

// The mouse reference point: the pointer is put back here after every
// horizontal step, so each further cell of movement is one more step.
constexpr int kMouseHomeX = 100, kMouseHomeY = 100;

std::string alt_keys_file() { return sb.DATAPATH + "ALTKEYS.DT5"; }

// One record of ALTKEYS.DT5: the text cut or filled with blanks to 78, the
// flag and CR LF.
std::string alt_key_record(const std::string& text) {
  std::string rec = text.substr(0, kAltMacroLength);
  rec.resize(kAltMacroLength, ' ');
  rec += "*\r\n";
  return rec;
}

// The 38 Alt keys' extended codes folded into 16-53 without gaps (Alt+1 to
// Alt+4 into 26-29, Alt+5 to Alt+9 into 39-43, Alt+0, Alt+- and Alt+= into
// 51-53); other codes are unchanged.
int fold_alt_code(int code) {
  if (code >= 120 && code <= 123) return code - 94;
  if (code >= 124 && code <= 128) return code - 85;
  if (code >= 129 && code <= 131) return code - 78;
  return code;
}

// The macro slot (1-38) of an extended code, or 0 when it is no Alt key of
// a slot.
int macro_slot(int code) {
  const int folded = fold_alt_code(code);
  return folded >= 16 && folded <= 53 ? folded - 15 : 0;
}

class FieldEditor {
 public:
  void run();

 private:
  int len() const { return static_cast<int>(sb.FIELDTEXT.size()); }
  void sync_col() { sb.FIELDCOL = static_cast<int16_t>(col0_ + p_ - 1); }

  // Writes the field's text from position `from` to its end in the current
  // colours.
  void draw_from(int from) {
    if (from > len()) return;
    platform::locate(sb.FIELDROW, col0_ + from - 1);
    platform::print(std::string_view(sb.FIELDTEXT).substr(static_cast<size_t>(from - 1)));
  }
  void show_cursor() {
    platform::locate(sb.FIELDROW, sb.FIELDCOL);
    if (insert_)
      platform::set_cursor_shape(sb.CURSORLINE[3], sb.CURSORLINE[4]);
    else
      platform::set_cursor_shape(sb.CURSORLINE[1], sb.CURSORLINE[2]);
    platform::show_cursor(true);
  }

  void mouse_setup();
  // The mouse tests of one poll; true when the field ends, `key` set when a
  // horizontal movement stands for an arrow key.
  bool mouse_tests(platform::Key& key);
  // Handles one key; true when the field ends.
  bool handle_key(const platform::Key& key);
  bool handle_extended(int code);
  // A typed character in overwrite mode at p (shared by typing and macros).
  void put_char(char ch);
  void type_char(char ch, bool& ends);
  void clear_or_undo();
  void play_macro(int slot);
  void store_macro();
  void show_store_failure(const platform::RuntimeError& e);
  void show_help();
  void close_help();
  void finish();

  int col0_ = 1;  // screen column of the field's first character
  int p_ = 1;     // cursor position in the field, 1 to width + 1
  bool insert_ = false;
  bool help_ = false;
  std::string undo_;
  std::string saved_screen_ = std::string(platform::kPageBytes, '\0');
  int16_t ref_col_ = 0, ref_row_ = 0;  // the mouse reference cell
};

void FieldEditor::mouse_setup() {
  MOUSEMOVE(kMouseHomeX, kMouseHomeY);
  // Wait until both buttons are up, so that the click that ended the
  // previous field does not end this one too.
  for (;;) {
    int16_t status = 0, count = 0, x = 0, y = 0;
    MOUSEPRESSES(1, status, count, x, y);
    if ((status & 3) == 0) break;
    platform::wait_input();
  }
  int16_t buttons = 0;
  MOUSESTATE(ref_col_, ref_row_, buttons);
}

bool FieldEditor::mouse_tests(platform::Key& key) {
  int16_t col = 0, row = 0, buttons = 0;
  MOUSESTATE(col, row, buttons);
  if (col < ref_col_ || col > ref_col_) {
    key = platform::extended_key(col < ref_col_ ? platform::keycode::kLeft : platform::keycode::kRight);
    MOUSEMOVE(kMouseHomeX, kMouseHomeY);
    MOUSESTATE(ref_col_, ref_row_, buttons);
    return false;
  }
  if (row < ref_row_) {
    if (p_ == 1 || row < ref_row_ - 4) {
      sb.KEYCODE = 1;
      return true;
    }
  } else if (row > ref_row_) {
    if (p_ == 1 || row > ref_row_ + 4) {
      sb.KEYCODE = 2;
      return true;
    }
  }
  if (buttons & 1) {
    sb.KEYCODE = 2;
    return true;
  }
  if (buttons & 2) {
    sb.KEYCODE = 1;
    return true;
  }
  return false;
}

void FieldEditor::run() {
  sb.KEYCODE = 0;
  p_ = 1;
  insert_ = false;
  undo_.clear();
  help_ = false;
  sb.FIELDLEN = static_cast<int16_t>(len());
  col0_ = sb.FIELDCOL;

  if (sb.FIELDROW != 25)
    platform::color(sb.FORMB2, sb.DATAF);
  else
    platform::color(sb.FORMF, sb.FORMB);
  draw_from(1);

  mouse_setup();

  for (;;) {
    show_cursor();
    platform::Key key;
    bool ends = false;
    for (;;) {
      // The mouse is looked at before the keyboard is read, so that a key
      // typed while the mouse moves is not lost: it is taken on the next
      // round.
      if (mouse_tests(key)) {
        ends = true;
        break;
      }
      if (!key.empty()) break;
      key = platform::poll_key();
      if (!key.empty()) break;
      platform::wait_input();
    }
    if (!ends && help_) {
      close_help();
      if (key == "\r" || key == "\x1b" || key == platform::extended_key(platform::keycode::kAltF2)) continue;
    }
    if (ends || handle_key(key)) break;
  }
  finish();
}

void FieldEditor::put_char(char ch) {
  platform::locate(sb.FIELDROW, sb.FIELDCOL);
  platform::print(std::string_view(&ch, 1));
  sb.FIELDTEXT[static_cast<size_t>(p_ - 1)] = ch;
  ++p_;
  sync_col();
}

void FieldEditor::type_char(char ch, bool& ends) {
  if (p_ > sb.FIELDLEN) {
    platform::beep();
    return;
  }
  if (!insert_) {
    const bool first = p_ == 1;
    put_char(ch);
    if (sb.ENTEROPT == 0 && sb.FIELDLEN == 1 && first) {
      sb.KEYCODE = 0;
      ends = true;
    }
    return;
  }
  if (sb.FIELDTEXT.back() != ' ' || p_ >= sb.FIELDLEN) {
    platform::beep();
    return;
  }
  sb.FIELDTEXT.insert(static_cast<size_t>(p_ - 1), 1, ch);
  sb.FIELDTEXT.pop_back();
  draw_from(p_);
  ++p_;
  sync_col();
}

bool FieldEditor::handle_key(const platform::Key& key) {
  if (key.size() == 1 && static_cast<uint8_t>(key[0]) >= 32) {
    bool ends = false;
    type_char(key[0], ends);
    return ends;
  }
  platform::show_cursor(false);
  if (platform::is_extended(key)) return handle_extended(static_cast<uint8_t>(key[1]));
  if (key.size() != 1) return false;
  switch (key[0]) {
    case 13:  // Enter
      return true;
    case 8:  // Backspace
      if (p_ == 1) return false;
      // With text after the cursor the rest moves left; before blanks only
      // (or past the end) the character before the cursor is blanked.
      if (!all_blank(mid(sb.FIELDTEXT, static_cast<size_t>(p_)))) {
        sb.FIELDTEXT.erase(static_cast<size_t>(p_ - 2), 1);
        sb.FIELDTEXT += ' ';
      } else {
        sb.FIELDTEXT[static_cast<size_t>(p_ - 2)] = ' ';
      }
      --p_;
      sync_col();
      draw_from(p_);
      return false;
    case 27:  // Esc
      if (sb.ESCOPT == 0) {
        clear_or_undo();
      } else if (sb.ESCOPT == 1) {
        sb.KEYCODE = 6;
        return true;
      }
      return false;
    case 9:  // Tab
      sb.KEYCODE = 2;
      return true;
    case 1:  // Ctrl-A
      sb.KEYCODE = 8;
      return true;
    default:
      return false;
  }
}

bool FieldEditor::handle_extended(int code) {
  namespace kc = platform::keycode;
  auto end_with = [](int16_t k) {
    sb.KEYCODE = k;
    return true;
  };
  switch (code) {
    case kc::kDown: return end_with(2);
    case kc::kShiftTab:
    case kc::kUp: return end_with(1);
    case kc::kHome: p_ = 1; break;
    case kc::kEnd: {
      const int n = static_cast<int>(rtrim(sb.FIELDTEXT).size());
      if (n == 0)
        p_ = 1;
      else if (n == len())
        p_ = sb.FIELDLEN;
      else
        p_ = n + 1;
      break;
    }
    case kc::kF10: return end_with(3);
    case kc::kF1:
      if (sb.F1OPT == 0) return end_with(3);
      break;
    case kc::kCtrlF3: clear_or_undo(); break;
    case kc::kLeft:
      if (p_ > 1) --p_;
      break;
    case kc::kRight:
      if (p_ <= sb.FIELDLEN) ++p_;
      break;
    case kc::kF5: return end_with(4);
    case kc::kF9: return end_with(5);
    case kc::kPgDn: return end_with(11);
    case kc::kPgUp: return end_with(13);
    case kc::kF7: return end_with(6);
    case kc::kF8: return end_with(7);
    case kc::kAltF2: show_help(); break;
    case kc::kIns: insert_ = !insert_; break;
    case kc::kDel:
      if (p_ <= sb.FIELDLEN) {
        sb.FIELDTEXT.erase(static_cast<size_t>(p_ - 1), 1);
        sb.FIELDTEXT += ' ';
        draw_from(p_);
      }
      break;
    case kc::kAltF10: store_macro(); break;
    case kc::kF6: return end_with(10);
    default:
      if (int slot = macro_slot(code)) play_macro(slot);
      break;
  }
  sync_col();
  return false;
}

void FieldEditor::clear_or_undo() {
  if (undo_.empty() || !all_blank(sb.FIELDTEXT)) {
    undo_ = sb.FIELDTEXT;
    sb.FIELDTEXT.assign(sb.FIELDTEXT.size(), ' ');
  } else {
    sb.FIELDTEXT = undo_;
    undo_.clear();
  }
  p_ = 1;
  sync_col();
  draw_from(1);
}

void FieldEditor::play_macro(int slot) {
  const std::string& text = ALTMACRO[slot];
  const size_t n = rtrim(text).size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '<') break;
    if (p_ > sb.FIELDLEN) {
      platform::beep();
      break;
    }
    put_char(text[i]);
  }
}

void FieldEditor::store_macro() {
  platform::color(sb.FORMB2 + 16, sb.DATAF);
  draw_from(1);
  const platform::Key key = platform::wait_key();
  platform::color(sb.FORMB2);
  draw_from(1);
  const int slot = platform::is_extended(key) ? macro_slot(static_cast<uint8_t>(key[1])) : 0;
  if (slot == 0) {
    platform::beep();
    return;
  }
  const size_t n = rtrim(sb.FIELDTEXT).size();
  std::string text;
  if (static_cast<size_t>(p_ - 1) > n)
    text = sb.FIELDTEXT.substr(0, static_cast<size_t>(p_ - 1)) + "<";
  else
    text = sb.FIELDTEXT.substr(0, n) + "<";
  const std::string rec = alt_key_record(text);
  try {
    platform::file_close(kAltKeysChannel);
    platform::file_open(alt_keys_file(), platform::FileMode::kRandom, kAltKeysChannel, kAltKeyRecordLength);
    platform::file_put(kAltKeysChannel, slot, rec);
    platform::file_close(kAltKeysChannel);
  } catch (const platform::RuntimeError& e) {
    // A macro file that cannot be written (a full disk, a data directory
    // this user may only read): the macro is not stored, and the field goes
    // on as it was. The reason shows on row 25 for 2 seconds.
    platform::file_close_after_failure(kAltKeysChannel);
    show_store_failure(e);
    return;
  }
  ALTMACRO[slot] = rec.substr(0, kAltMacroLength);
}

void FieldEditor::show_store_failure(const platform::RuntimeError& e) {
  std::string screen(platform::kPageBytes, '\0');
  SAVESCREEN(screen.data(), platform::kPageBytes);
  platform::beep();
  platform::print_at(25, 1, text::pad("ALTKEYS.DT5: " + e.reason(), 79));
  platform::pause_seconds(2);
  RESTORESCREEN(screen.data(), platform::kPageBytes);
}

void FieldEditor::show_help() {
  SAVESCREEN(saved_screen_.data(), platform::kPageBytes);
  SHADOWON(0, 8);
  ALTHELPSCREEN(1, sb.FIELDCOL > 40 ? 5 : 47);
  SHADOWOFF();
  help_ = true;
}

void FieldEditor::close_help() {
  RESTORESCREEN(saved_screen_.data(), platform::kPageBytes);
  help_ = false;
}

void FieldEditor::finish() {
  // A field that ends (by the mouse) while the help box is up would leave
  // the box on the screen: it is taken down first.
  if (help_) close_help();
  platform::show_cursor(false);
  if (sb.FIELDROW != 25)
    platform::color(sb.DATAF, sb.FORMB2);
  else
    platform::color(sb.FORMB, sb.FORMF);
  draw_from(1);
  sync_col();
}

}  // namespace

void FIELDINPUT() {
  FieldEditor editor;
  editor.run();
}

std::string ask_field(int row, int col, const std::string& text) {
  sb.FIELDROW = static_cast<int16_t>(row);
  sb.FIELDCOL = static_cast<int16_t>(col);
  sb.FIELDTEXT = text;
  FIELDINPUT();
  return sb.FIELDTEXT;
}

void LOADALTKEYS() {
  const std::string empty = alt_key_record("<");
  platform::file_close(kAltKeysChannel);
  try {
    platform::file_open(alt_keys_file(), platform::FileMode::kRandom, kAltKeysChannel, kAltKeyRecordLength);
    if (platform::file_length(kAltKeysChannel) <= kAltKeysShortFile)
      for (int r = 1; r <= kAltKeySlots; ++r) platform::file_put(kAltKeysChannel, r, empty);
    for (int r = 1; r <= kAltKeySlots; ++r) {
      std::string rec(kAltKeyRecordLength, '\0');
      platform::file_get(kAltKeysChannel, r, rec);
      ALTMACRO[r] = rec.substr(0, kAltMacroLength);
    }
    platform::file_close(kAltKeysChannel);
  } catch (const platform::RuntimeError& e) {
    // A data directory this user may only read (another user's, a read-only
    // medium) without a whole macro file, which the random open could not
    // make (53) or write (70): the program starts with empty macros. A
    // directory that is not there still stops it.
    if (e.code != platform::kErrorFileNotFound && e.code != platform::kErrorPermissionDenied) throw;
    platform::file_close_after_failure(kAltKeysChannel);
    for (int r = 1; r <= kAltKeySlots; ++r) ALTMACRO[r] = empty.substr(0, kAltMacroLength);
  }
}
