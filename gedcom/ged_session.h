// The working state of one GEDCOM import, from the creation of GED.LST to
// the end of the import. A session is made new for every import and handed
// to every pass; nothing of an earlier import stays in it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/change_lock.h"
#include "gedcom/ged_ids.h"
#include "gedcom/ged_log.h"
#include "gedcom/ged_reader.h"

// The individual record being read: made new at the start of each record,
// and between records, where its number text is six blanks.
struct PersonInHand {
  PersonInHand() {
    for (int k = 1; k <= 6; ++k) {
      source_text[k].assign(234, ' ');
      citation[k].assign(20, ' ');
    }
  }

  int32_t number = 0;                             // the person number
  std::string number_text = std::string(6, ' ');  // the number, left-justified in 6 characters
  std::string id_text;                            // identifier text of the record
  std::string source_text[7];  // 1-6: 234 characters (three lines of 78)
  std::string citation[7];     // 1-6: 20 characters: 1-18 page, 19 quality
  int own_family_counter = 1;
  int note_counter = 0;
  int note_state = 0;
  int source_line_state = 1;
  int mail_index = 0;
  // TITL values of title modes 1 and 2, joined to the name at the end of
  // the record, so that a NAME line after the TITL line does not drop them.
  std::vector<std::string> held_titles;
  int conc_line = 0;    // mail line (1-6) a "2 CONC" continues
  size_t conc_len = 0;  // its length so far
};

// The note file that the notes of a person are written to: it belongs to
// the person of that number (formats 1 and 3).
struct PersonNoteFile {
  int32_t person = -1;
  std::string name;        // DOS name of the file; "" none yet
  bool has_lines = false;  // the file holds at least one line
  // Lines not yet written: a person's note file is written in one piece
  // when the person's record is done (write_note_file).
  std::string unwritten;
};

// What the alternate importer (formats 0 and 5) keeps beside the rest.
struct AltImportState {
  // The next sibling of each person read: person number -> sibling
  // identifier (0 none). A map, so that person numbers of any size can be
  // imported into a database that holds many persons already.
  std::unordered_map<int32_t, int64_t> sibling;
  bool note_open = false;            // a note file of this importer is open
  bool note_file_has_lines = false;  // and holds at least one line
};

struct ImportSession {
  ImportLog log;      // GED.LST
  GedReader reader;   // the lines of the GEDCOM file, in every pass
  GedIds ids;         // dimensioned by the first pass
  int prev_level = 0;  // level of the line before, for the order check of the first pass
  PersonInHand person;
  PersonNoteFile note_file;
  AltImportState alt;

  // Places and sources found or inserted by this import (folded place key or
  // whole source text -> link): the record files are asked once per text.
  std::unordered_map<std::string, std::string> place_links, source_links;
  // Note files this import created: removed when the import stops.
  std::vector<std::string> note_files;

  // The data directory's lock of the works that change records, held from
  // before the import reads the files until the transaction is ended or
  // aborted and the files are closed: it goes before the import's last words
  // wait to be read, so that a screen left open bars no other program.
  ChangeLock change_lock;
  bool in_transaction = false;
  // How the import ended: committed, or stopped (and rolled back).
  bool committed = false;
  bool stopped = false;
};
