/*
 * Turns place and source texts into the codes of their records, creating a record when none
 * matches. Both kinds are looked up first in a map held by the session, then in the data file, and
 * a code found or made is kept in the map for the next use. A blank text gives the empty key and
 * creates nothing.
 */
#include "gedcom/ged_places.h"

#include <cstring>

#include "data/block.h"
#include "data/record_codes.h"
#include "data/record_io.h"
#include "data/text.h"
#include "gedcom/ged_session.h"
#include "gedcom/ged_stop.h"
#include "platform/console.h"

using text::all_blank;
using text::mid;
using text::pad;
using text::set_field;
using text::trim;
using text::upper;

std::string place_step(ImportSession& s, const std::string& number_text) {
  const std::string& line = sb.GEDLINE;
  std::string place = mid(line, 8, 50);
  // Measured over 80 columns, wider than the 50 the place is taken from, so the log shows more of
  // the written text.
  std::string written = trim(mid(line, 8, 80));
  if (sb.KEEPPLACES != 1) {
    place = tidy_place(trim(place));
  }
  if (all_blank(place)) return EMPTYKEY_S;
  std::string key = pad(place, 40);
  if (written.size() > 40 && !s.log.short_place(number_text, written, key)) log_failed(s);
  return place_link(s, key);
}

std::string tidy_place(std::string place) {
  for (size_t p; (p = place.find(",,")) != std::string::npos;) place.erase(p, 1);
  if (!place.empty() && place[0] == ',') place.erase(0, 1);
  // ",,Paris,France" has lost its doubled and leading commas by now and becomes "Paris, France".
  // Blanks stop being added once the text has 40 characters, so they cannot push it past the key
  // length.
  for (size_t i = 0; (i = place.find(',', i)) != std::string::npos; ++i) {
    if (place.size() > 39) break;
    if (i + 1 >= place.size() || place[i + 1] != ' ') place.insert(i + 1, 1, ' ');
  }
  return place;
}

std::string place_link(ImportSession& s, const std::string& key) {
  // Upper case makes "PARIS" and "Paris" share one record, which keeps the spelling that created
  // it.
  std::string folded = upper(key);
  auto& known = s.place_links;
  if (auto it = known.find(folded); it != known.end()) return it->second;
  sb.KEYBUF[3] = key;
  FINDLOC();
  stop_unless_read(s, "location");
  if (sb.STAT == 0) return known[folded] = std::string(sb.LOC.code, 4);
  sb.XCODE = sb.NEXTREC[3]++;
  std::memset(&sb.LOC, ' ', sizeof sb.LOC);
  set_field(sb.LOC.name, 40, key);
  sb.LOC.endbyte[0] = '*';
  INSERTLOC();
  stop_unless_stored(s, "location" + platform::number_text(sb.XCODE));
  return known[folded] = RECCODE(sb.XCODE);
}

std::string source_step(ImportSession& s, const std::string& text) {
  if (all_blank(text)) return EMPTYKEY_S;
  std::string full = pad(text, 234);
  auto& known = s.source_links;
  if (auto it = known.find(full); it != known.end()) return it->second;
  std::string key = full.substr(0, 40);
  std::string folded = upper(key);
  sb.KEYBUF[4] = key;
  FINDSOURCE();
  stop_unless_read(s, "source");
  // The key covers just the first 40 characters, so long sources with the same beginning share it.
  // The walk compares all 234 characters and ends when the folded key changes; two texts that
  // differ at character 100 get separate records.
  while (sb.STAT == 0) {
    if (std::memcmp(sb.SOURCE.text, full.data(), 234) == 0)
      return known[full] = std::string(sb.SOURCE.code, 4);
    NEXTSOURCE();
    stop_unless_read(s, "source");
    if (sb.STAT != 0 || upper(std::string(sb.SOURCE.text, 40)) != folded) break;
  }
  sb.XCODE = sb.NEXTREC[4]++;
  std::memset(&sb.SOURCE, ' ', sizeof sb.SOURCE);
  std::memcpy(sb.SOURCE.text, full.data(), 234);
  sb.SOURCE.endbyte[0] = '*';
  INSERTSOURCE();
  stop_unless_stored(s, "source" + platform::number_text(sb.XCODE));
  return known[full] = RECCODE(sb.XCODE);
}
