#include "shared/options.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/block.h"
#include "data/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/video.h"
#include "shared/parse_long.h"

// RLOPTION.DT5 is 1980 bytes of text lines "key=value" ended by CR LF, read
// and written as fixed-length records:
//   section 1: records 1-54 of 11 bytes    key 5, "=", value 3, CR LF
//   section 2: records 28-36 of 22 bytes   key 5, "=", value 11, 3 blanks, CR LF
//   section 3: records 13-17 of 66 bytes   key 5, "=", value 42, 16 blanks, CR LF
//   section 4: records 103-180 of 11 bytes as section 1
// The output-device letter of slot 180 is byte 1976 of the file.

using text::ltrim;
using text::pad;
using text::rset;
using text::rtrim;
using text::upper;
using text::word;

namespace {

const char kFileName[] = "RLOPTION.DT5";
const char kCrLf[] = "\r\n";
constexpr int kLoadChannel = 1;
constexpr int kSaveChannel = 7;

// How a value is written into its 3-character field.
enum class Form {
  R,   // the number as the console's STR$ gives it, right-justified: "  3", " 15"
  L,   // the digits without sign and one blank, right-justified: " 5 ", "27 ", "124"
  L2,  // the digits without sign and two blanks, cut to 3: "5  ", "27 ", "196"
  N,   // the digits without sign, right-justified: " 35"
  M,   // a text of one character, right-justified: "  ["
};

// A slot of sections 1 and 4. A numeric slot without a variable is written
// as 0 and skipped on reading; a text slot without one is spare (blank).
struct Slot {
  int record;
  std::string key;
  Form form;
  int16_t* number;
  std::string* text;
};

// The digits of a 16-bit value without its sign.
std::string digits(int16_t v) {
  const int32_t magnitude = v < 0 ? -static_cast<int32_t>(v) : v;
  return std::to_string(magnitude);
}

std::string value_field(const Slot& slot) {
  const int16_t v = slot.number ? *slot.number : 0;
  switch (slot.form) {
    case Form::R: return rset(platform::str_number(v), 3);
    case Form::L: return rset(digits(v) + " ", 3);
    case Form::L2: return (digits(v) + "  ").substr(0, 3);
    case Form::N: return rset(digits(v), 3);
    case Form::M: return rset(slot.text ? *slot.text : std::string(), 3);
  }
  return "   ";
}

// The low 16 bits of the number in a value field.
int16_t number_value(const std::string& field) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(PARSELONG(field))));
}

// A one-character mark: the first character after the leading blanks, or the
// fallback when the field is blank.
std::string mark_value(const std::string& field, const char* fallback) {
  const std::string t = ltrim(field);
  return t.empty() ? std::string(fallback) : t.substr(0, 1);
}

std::vector<Slot> section1() {
  std::vector<Slot> s;
  auto num = [&s](const std::string& key, Form form, int16_t* var) {
    s.push_back(Slot{static_cast<int>(s.size()) + 1, key, form, var, nullptr});
  };
  num("FormF", Form::R, &sb.FORMF);
  num("FormB", Form::R, &sb.FORMB);
  num("DataF", Form::R, &sb.DATAF);
  num("Date", Form::R, &sb.DATEFORMAT);
  num("Clock", Form::R, &sb.CLOCKOPT);
  // File order of the printer code groups: compressed, regular, bold on, bold off.
  const struct { const char* name; int group; } groups[] = {{"Comp", 2}, {"Reg", 1}, {"Bold", 3}, {"Boff", 4}};
  for (const auto& g : groups)
    for (int i = 1; i <= 7; ++i) num(g.name + std::to_string(i), Form::L, &sb.PRTCODE[g.group][i]);
  num("Grfsp", Form::R, &sb.SIDESPACING);
  num("Pause", Form::R, &sb.PAGEPAUSE);
  num("Caplk", Form::R, nullptr);
  num("Bo/cm", Form::R, &sb.BOCMOPT);
  num("Bcksp", Form::R, &sb.BACKSPACEOPT);
  num("CRw/o", Form::R, &sb.CROVERPRINT);
  num("CR&LF", Form::R, &sb.LINEENDOPT);
  const char* lines[] = {"Horz", "Vert", "Cor.", "Right", "Down"};
  for (int i = 1; i <= 5; ++i) num(lines[i - 1], Form::L2, &sb.LINECHAR[i]);
  num("ShoGN", Form::R, &sb.SHOWGENOPT);
  num("LPT", Form::R, &sb.PRTPORT);
  num("HEAD", Form::R, &sb.HEADDATE);
  num("CHECK", Form::R, nullptr);
  num("Efcts", Form::R, &sb.EFFECTS);
  num("Outpt", Form::R, &sb.OUTDEFAULT);
  num("Month", Form::R, &sb.MONTHOPT);
  num("Enter", Form::R, &sb.ENTEROPT);
  num("NUMBR", Form::N, &sb.NUMBERCHAR);
  return s;
}

std::vector<Slot> section4() {
  std::vector<Slot> s;
  auto add = [&s](const std::string& key, Form form, int16_t* var, std::string* text = nullptr) {
    s.push_back(Slot{103 + static_cast<int>(s.size()), key, form, var, text});
  };
  add("Last1", Form::M, nullptr, &sb.SURNAMEMARK[1]);
  add("Last2", Form::M, nullptr, &sb.SURNAMEMARK[2]);
  add("Label", Form::R, &sb.LABELOPT);
  for (int i = 1; i <= 6; ++i) add("Labl" + std::to_string(i), Form::R, &sb.LABELLINE[i]);
  add("Vbar", Form::L2, &sb.VBAROPT);
  add("NoMes", Form::M, nullptr, &sb.PRIVATENOTE);
  for (int i = 1; i <= 7; ++i) add("Supr" + std::to_string(i), Form::L, &sb.SUPCODE[i]);
  for (int i = 1; i <= 7; ++i) add("SupX" + std::to_string(i), Form::L, &sb.SUPCODE[7 + i]);
  add("Audit", Form::R, &sb.AUDITOPT);
  add("DateM", Form::R, &sb.DATEMOPT);
  add("Srch", Form::R, &sb.SEARCHOPT);
  add("Menu", Form::R, &sb.MENUOPT);
  add("Esc", Form::R, &sb.ESCOPT);
  add("F1", Form::R, &sb.F1OPT);
  add("Rjust", Form::R, &sb.RJUSTOPT);
  add("Wlast", Form::R, &sb.WLASTOPT);
  add("Mouse", Form::R, &sb.MOUSEOPT);
  add("Redy1", Form::L, &sb.READYCODE[1]);
  add("Redy2", Form::L, &sb.READYCODE[2]);
  add("NRed1", Form::L, &sb.READYCODE[3]);
  add("NRed2", Form::L, &sb.READYCODE[4]);
  add("NBstr", Form::L, &sb.PRTSETUPNO);
  add("NAstr", Form::L, &sb.PRTSETUPAFTER);
  // Slots 143-180 are spare lines "Othr"; 179 and 180 carry the report kind
  // and the output-device letter between runs, but are written blank here.
  while (s.size() < 78) add("Othr", Form::M, nullptr);
  return s;
}

struct Record {
  std::string key, value;
};

Record get_record(int channel, int record, std::size_t length, std::size_t value_length) {
  std::string bytes(length, '\0');
  platform::file_get(channel, record, bytes);
  bytes.resize(length, '\0');
  return Record{bytes.substr(0, 5), bytes.substr(6, value_length)};
}

void put_record(int channel, int record, const std::string& key, const std::string& value, std::size_t value_length,
                std::size_t filler) {
  platform::file_put(channel, record, pad(key, 5) + "=" + pad(value, value_length) + std::string(filler, ' ') + kCrLf);
}

void reopen(int channel, int record_length) {
  platform::file_close(channel);
  platform::file_open(kFileName, platform::FileMode::kRandom, channel, record_length);
}

// The four sections of the file through channel 7, as SAVEOPTIONS writes
// them; a failure is raised as the run time raises it.
void write_options_file() {
  reopen(kSaveChannel, 11);
  for (const Slot& slot : section1()) put_record(kSaveChannel, slot.record, slot.key, value_field(slot), 3, 0);

  reopen(kSaveChannel, 22);
  const char* label_keys[] = {"Othr1", "Othr2", "Othr3", "Othr4", "Othr5", "OthrM"};
  for (int i = 1; i <= 6; ++i) put_record(kSaveChannel, 27 + i, label_keys[i - 1], sb.OTHERTEXT[i], 11, 3);
  for (int line = 34; line <= 36; ++line) put_record(kSaveChannel, line, "Othr", "", 11, 3);

  reopen(kSaveChannel, 66);
  put_record(kSaveChannel, 13, "PathF", sb.PATHOPT, 42, 16);
  for (int i = 1; i <= 3; ++i) put_record(kSaveChannel, 13 + i, "Init" + std::to_string(i), sb.PRTINIT[i], 42, 16);
  put_record(kSaveChannel, 17, "Othr", "", 42, 16);

  reopen(kSaveChannel, 11);
  for (const Slot& slot : section4()) put_record(kSaveChannel, slot.record, slot.key, value_field(slot), 3, 0);
  platform::file_close(kSaveChannel);
}

// The differences of the utilities program's first-run questions.
struct NewOptionsWords {
  int colour_question;  // the colour question
  int first_label;      // the six default labels of the person fields
  int first_line;       // the 22 explanation lines before the data directory
  bool close_load_channel;
  bool blank_line_first;  // the explanation starts at row 2
};

const NewOptionsWords& new_options_words(OptionsVariant variant) {
  static const NewOptionsWords standard{99, 100, 165, false, false};
  static const NewOptionsWords utilities{316, 317, 382, true, true};
  return variant == OptionsVariant::kUtilities ? utilities : standard;
}

void set_monochrome_colours() {
  sb.FORMF = 7;
  sb.FORMB = 0;
  sb.FORMB2 = 0;
  sb.DATAF = 15;
}

void set_defaults(const NewOptionsWords& words) {
  sb.DATEFORMAT = 1;
  sb.CLOCKOPT = 0;
  // Codes 4-7 of each group keep what they hold.
  const int16_t codes[5][4] = {{}, {18, 0, 0}, {15, 0, 0}, {27, 69, 0}, {27, 70, 0}};
  for (int g = 1; g <= 4; ++g)
    for (int i = 1; i <= 3; ++i) sb.PRTCODE[g][i] = codes[g][i - 1];
  sb.SIDESPACING = 18;
  sb.PAGEPAUSE = 0;
  sb.BOCMOPT = 0;
  sb.BACKSPACEOPT = 0;
  sb.CROVERPRINT = 1;
  sb.LINEENDOPT = 0;
  const int16_t line_chars[6] = {0, 196, 179, 192, 195, 194};
  for (int i = 1; i <= 5; ++i) sb.LINECHAR[i] = line_chars[i];
  sb.SHOWGENOPT = 1;
  sb.PRTPORT = 1;
  sb.HEADDATE = 1;
  sb.EFFECTS = 1;
  sb.OUTDEFAULT = 1;
  sb.MONTHOPT = 1;
  sb.ENTEROPT = 0;
  sb.NUMBERCHAR = 35;
  for (int i = 1; i <= 6; ++i) sb.OTHERTEXT[i] = word(words.first_label + i - 1);
  sb.PATHOPT = std::string(42, ' ');
  for (int i = 1; i <= 3; ++i) sb.PRTINIT[i].clear();
  sb.SURNAMEMARK[1] = "[";
  sb.SURNAMEMARK[2] = "]";
  sb.LABELOPT = 6;
  for (int i = 1; i <= 5; ++i) sb.LABELLINE[i] = static_cast<int16_t>(i);
  sb.LABELLINE[6] = 0;
  sb.VBAROPT = 124;
  sb.PRIVATENOTE = "#";
  const int16_t sup_on[7] = {27, 83, 0, 0, 0, 0, 0};
  const int16_t sup_off[7] = {27, 84, 0, 0, 0, 0, 0};
  for (int i = 1; i <= 7; ++i) {
    sb.SUPCODE[i] = sup_on[i - 1];
    sb.SUPCODE[7 + i] = sup_off[i - 1];
  }
  sb.AUDITOPT = 0;
  sb.DATEMOPT = 0;
  sb.SEARCHOPT = 0;
  sb.MENUOPT = 1;
}

// Blanks row `row` in the current colours without moving the cursor or
// scrolling.
void blank_row(int row) {
  const uint8_t attr = platform::current_attr();
  for (int col = 1; col <= platform::kCols; ++col) platform::put_cell(row, col, ' ', attr);
}

}  // namespace

void LOADOPTIONS() {
  reopen(kLoadChannel, 11);
  for (const Slot& slot : section1()) {
    const Record r = get_record(kLoadChannel, slot.record, 11, 3);
    if (!slot.number) continue;  // "Caplk" and "CHECK" are read and ignored
    *slot.number = number_value(r.value);
  }
  sb.FORMB2 = sb.FORMB;
  switch (sb.LINEENDOPT) {
    case 1: sb.LINEEND = "\n\r"; break;
    case 2: sb.LINEEND = "\r"; break;
    case 3: sb.LINEEND = "\n"; break;
    default: sb.LINEEND = kCrLf; break;
  }
  if (sb.NUMBERCHAR == 0) sb.NUMBERCHAR = 35;

  reopen(kLoadChannel, 22);
  for (int i = 1; i <= 6; ++i) {
    const Record r = get_record(kLoadChannel, 27 + i, 22, 11);
    sb.OTHERTEXT[i] = i == 5 ? r.value : r.value.substr(0, 9);
  }

  reopen(kLoadChannel, 66);
  sb.PATHOPT = get_record(kLoadChannel, 13, 66, 42).value;
  for (int i = 1; i <= 3; ++i) sb.PRTINIT[i] = get_record(kLoadChannel, 13 + i, 66, 42).value;

  reopen(kLoadChannel, 11);
  sb.SURNAMEMARK[1] = mark_value(get_record(kLoadChannel, 103, 11, 3).value, "[");
  sb.SURNAMEMARK[2] = mark_value(get_record(kLoadChannel, 104, 11, 3).value, "]");
  for (const Slot& slot : section4()) {
    if (slot.record < 105 || slot.record > 142) continue;
    const Record r = get_record(kLoadChannel, slot.record, 11, 3);
    if (slot.text == &sb.PRIVATENOTE)
      sb.PRIVATENOTE = mark_value(r.value, "#");
    else if (slot.number)
      *slot.number = number_value(r.value);
  }
  for (int i = 3; i <= 4; ++i)
    if (sb.READYCODE[i] == 0) sb.READYCODE[i] = 999;

  if (sb.F1OPT == 1) {
    // F1 is no finishing key: texts that name it name F10 instead. The word
    // keeps its length; only the first " F1 " of a word changes.
    for (std::string& w : sb.WORD) {
      const std::size_t p = w.find(" F1 ");
      if (p != std::string::npos) w[p + 3] = '0';
    }
  }

  sb.OUTDEV = rtrim(ltrim(get_record(kLoadChannel, 180, 11, 3).value));
  sb.REPKIND = rtrim(ltrim(get_record(kLoadChannel, 179, 11, 3).value));
  platform::file_close(kLoadChannel);
}

void SAVEOPTIONS() {
  sb.LINEEND = kCrLf;
  if (sb.NUMBERCHAR == 0) sb.NUMBERCHAR = 35;
  try {
    write_options_file();
    sb.options_unsaved = false;
  } catch (const platform::RuntimeError& e) {
    // The first failure ends the writing: the records before it hold the
    // new options, the ones after it what the file held (a refused open or
    // first write leaves the file as it was).
    tell_not_written(kFileName, kSaveChannel, e);
    sb.options_unsaved = true;
  }
  sb.DATAPATH = rtrim(sb.PATHOPT);
}

void tell_not_written(const std::string& file, int channel, const platform::RuntimeError& e) {
  if (channel != 0) platform::file_close_after_failure(channel);
  platform::print_at(25, 1, file + " not written: " + e.reason() + " ");
  platform::pause_seconds(2);
}

void NEWOPTIONS(OptionsVariant variant) {
  const NewOptionsWords& words = new_options_words(variant);

  sb.FORMF = 3;
  sb.FORMB = 1;
  sb.FORMB2 = 1;
  sb.DATAF = 7;
  // On a monochrome display the colours are monochrome without asking. (The
  // colour burst of the text screen, switched on or off here on a PC, has no
  // counterpart on this platform.)
  if (platform::video_mode() == 7) {
    set_monochrome_colours();
  } else {
    blank_row(24);
    platform::locate(24, 1);
    platform::print(rtrim(word(words.colour_question)));
    const std::string answer = rtrim(ltrim(platform::input_line(" ")));
    if (upper(answer) != "C") set_monochrome_colours();
  }

  set_defaults(words);

  platform::file_close(kSaveChannel);
  if (words.close_load_channel) platform::file_close(kLoadChannel);
  // A file that is not there is gone already (the caller could not make
  // it where this user may only read). One that may not be removed stays
  // as it is: nothing is written over it, and the reason is told once the
  // questions are answered.
  std::optional<platform::RuntimeError> refused;
  try {
    platform::file_delete(kFileName);
  } catch (const platform::RuntimeError& e) {
    if (e.code != platform::kErrorFileNotFound) refused = e;
  }

  platform::color(7, 0);
  platform::cls();
  if (words.blank_line_first) platform::print_line();
  for (int i = 0; i < 22; ++i) platform::print_line(word(words.first_line + i));
  platform::locate(23, 38);
  sb.PATHOPT = pad(rtrim(ltrim(platform::input_line(" "))), 42);

  if (!refused) {
    SAVEOPTIONS();
    return;
  }
  // What SAVEOPTIONS sets in memory holds all the same.
  tell_not_written(kFileName, 0, *refused);
  sb.options_unsaved = true;
  sb.LINEEND = kCrLf;
  sb.DATAPATH = rtrim(sb.PATHOPT);
}
