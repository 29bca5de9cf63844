// The generated family tree of the GEDCOM benchmarks: one set of persons and
// families, written as records (export) or as GEDCOM lines (import), and the
// shared block and new database both benchmarks start from.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/block.h"
#include "data/open_files.h"
#include "data/record_codes.h"
#include "gedcom/ged_program.h"
#include "shared/names.h"

namespace bench_data {

constexpr int kPersons = 45000;
constexpr int kFamilies = 20000;

inline std::string given_names(int i) { return "Given" + std::to_string(i % 997) + " Middle"; }
inline std::string surname(int i) { return "Surname" + std::to_string(i % 1500); }
inline char sex(int i) { return i % 2 ? 'M' : 'F'; }
inline std::string birth_date(int i) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return std::to_string(1 + i % 28) + " " + kMonths[i % 12] + " " + std::to_string(1700 + i % 250);
}
// Every third person has a second event with an approximate date.
inline bool has_second_event(int i) { return i % 3 == 0; }
inline std::string second_event_date(int i) { return "ABT " + std::to_string(1760 + i % 250); }
inline std::string occupation(int i) { return "Occupation " + std::to_string(i % 50); }
inline std::string page(int i) { return "p. " + std::to_string(i % 500); }
inline std::string source_text(int n) {
  return "Parish register number " + std::to_string(n) + " of the county archive";
}
inline std::string source_book(int n) { return "Book " + std::to_string(n % 7); }
// Every fifth person has an address.
inline bool has_address(int i) { return i % 5 == 0; }
inline std::string street(int n) { return std::to_string(n % 90 + 1) + " Main Street"; }
// Couples: persons 2k-1 and 2k are family k of `families`; 0 for persons
// past the couples.
inline int own_family(int i, int families = kFamilies) {
  int fam = (i - 1) / 2 + 1;
  return fam <= families ? fam : 0;
}
// The persons past the couples are children; 0 for the others.
inline int parents_family(int i, int families = kFamilies) {
  return i > 2 * families ? 1 + i % families : 0;
}
inline int husband(int f) { return 2 * f - 1; }
inline int wife(int f) { return 2 * f; }

// A new empty directory of the benchmark under the temporary directory, its
// name ended by the process number: benchmarks run at the same time (by
// several people on one machine, or one under a profiler) keep apart.
inline std::filesystem::path fresh_dir(const char* name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / (std::string(name) + "." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A fresh shared block with the GEDCOM program's record parameters and the
// words the passes read, and a new database in `dir` opened for writing.
inline void new_database(const std::filesystem::path& dir) {
  sb = SharedBlock{};
  sb.hooks.NAMECODE = namecode_no_marks;
  sb.hooks.OPTIONSCREENS = ged_option_screens;
  set_record_parameters();
  sb.WORD.assign(260, std::string());
  sb.WORD[48] = "M";
  sb.WORD[49] = "F";
  sb.WORD[63] = "Y";
  sb.WORD[64] = "N";
  sb.STAMPDATE = "20000115   ";
  sb.DATAPATH = dir.string() + "/";
  sb.OPENMODE = -1;
  CREATEFILES();
  OPENFILES();
  set_next_records();
}

// The built database closed and opened again as the programs open it (not
// accelerated), so that the timed work reads what it reads in a real run.
inline void reopen_as_the_programs_do() {
  CLOSEFILES();
  sb.OPENMODE = 0;
  OPENFILES();
  set_next_records();
}

}  // namespace bench_data
