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
  int16_t OPGETEQUAL = 0;      // 5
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

  std::string STAMPDATE;       // 11 characters: yyyymmdd and three blanks

  // ---- Options (options file). Integers are 16-bit; see the options file
  // for each one's slot, form and default.
  int16_t FORMF = 0, FORMB = 0, FORMB2 = 0, DATAF = 0;  // colours; FORMB2 the field editor's copy
  int16_t DATEFORMAT = 0;      // "Date"
  int16_t CLOCKOPT = 0;        // "Clock"
  int16_t PRTCODE[5][8] = {};  // [group][code 1-7]: 1 regular, 2 compressed, 3 bold on, 4 bold off
  int16_t SIDESPACING = 0;     // "Grfsp"
  int16_t PAGEPAUSE = 0;       // "Pause"
  int16_t BOCMOPT = 0;         // "Bo/cm"
  int16_t BACKSPACEOPT = 0;    // "Bcksp"
  int16_t CROVERPRINT = 0;     // "CRw/o"
  int16_t LINEENDOPT = 0;      // "CR&LF"
  int16_t LINECHAR[6] = {};    // "Horz", "Vert", "Cor.", "Right", "Down"
  int16_t SHOWGENOPT = 0;      // "ShoGN"
  int16_t PRTPORT = 0;         // "LPT"
  int16_t HEADDATE = 0;        // "HEAD"
  int16_t EFFECTS = 0;         // "Efcts"
  int16_t OUTDEFAULT = 0;      // "Outpt"
  int16_t MONTHOPT = 0;        // "Month"
  int16_t ENTEROPT = 0;        // "Enter"
  int16_t NUMBERCHAR = 0;      // "NUMBR"
  std::string OTHERTEXT[7];    // "Othr1".."Othr5", "OthrM"
  std::string PATHOPT;         // "PathF", 42 characters
  std::string PRTINIT[4];      // "Init1".."Init3", 42 characters each
  std::string SURNAMEMARK[3];  // "Last1", "Last2": one character each
  int16_t LABELOPT = 0;        // "Label"
  int16_t LABELLINE[7] = {};   // "Labl1".."Labl6"
  int16_t VBAROPT = 0;         // "Vbar"
  std::string PRIVATENOTE;     // "NoMes": one character
  int16_t SUPCODE[15] = {};    // "Supr1".."Supr7" (1-7), "SupX1".."SupX7" (8-14)
  int16_t AUDITOPT = 0;        // "Audit"
  int16_t DATEMOPT = 0;        // "DateM"
  int16_t SEARCHOPT = 0;       // "Srch"
  int16_t MENUOPT = 0;         // "Menu"
  int16_t ESCOPT = 0;          // "Esc"
  int16_t F1OPT = 0;           // "F1"
  int16_t RJUSTOPT = 0;        // "Rjust"
  int16_t WLASTOPT = 0;        // "Wlast"
  int16_t MOUSEOPT = 0;        // "Mouse"
  int16_t READYCODE[5] = {};   // "Redy1", "Redy2", "NRed1", "NRed2"
  int16_t PRTSETUPNO = 0;      // "NBstr"
  int16_t PRTSETUPAFTER = 0;   // "NAstr"
  std::string REPKIND;         // report kind letter (slot 179)
  std::string OUTDEV;          // output-device letter (slot 180, byte 1976)
  std::string LINEEND;         // CR LF unless "CR&LF" says otherwise
  std::string DATAPATH;        // the data directory, as the record layer uses it
  // Ours: the options above are newer than the options file, whose last
  // write in this run failed (this user may only read it, the disk is
  // full). The run goes on with them: the restart point and the option
  // screens do not read the file back over them.
  bool options_unsaved = false;

  // ---- Name helpers.
  std::string NAMEKEY;         // name code, 10 characters
  std::string TODAY;           // 11 characters: dd-Mon-yyyy
  std::string MONTHS;          // the twelve month abbreviations in a row (word 50)
  int16_t FOUND = 0;           // person search result; NAMECODE uses it as a counter

  // ---- Record layer state (opening, next free numbers, person search).
  int16_t OPENERR = 0;         // 0, or 3 when a record file failed to open
  int32_t NEXTREC[6] = {};     // next free record number of file n
  // Ours: the status of the last-record read of file n (LASTPERSON...): 0 or
  // 9 when NEXTREC(n) and the count it gives are true, else the failure.
  int16_t nextrec_status[6] = {};
  // Ours: what the last OPENFILES found for file n: the status of its open
  // (0 when it opened) and whether this user may only read it.
  int16_t open_status[6] = {};
  bool open_read_only[6] = {};
  int16_t SEARCHMODE = 0;      // person search: 1 first match, 2 next match
  int16_t LASTKEY = 0;         // the key that ended the search text
  int16_t FOUNDKEY = 0;        // key of the search in progress
  std::string FOUNDPOS;        // 4 bytes: position of the next match
  int32_t RECNO = 0;           // the record number of a match
  std::string NAMETEXT;        // text handed to the person choice by name

  // ---- Field editor and screens.
  int16_t FIELDROW = 0, FIELDCOL = 0;  // 1-based position of the field
  std::string FIELDTEXT;       // the field's text; its length is the width
  int16_t FIELDLEN = 0;
  int16_t KEYCODE = 0;         // the key that ended a field or menu choice
  int16_t CURSORLINE[5] = {};  // overwrite start, stop; insert start, stop

  // ---- Output devices and reports.
  std::string DEVICENAME;      // word 71, or word 72 for the display
  std::string REPLINEEND;      // line end of the running report
  std::string OUTFILE;         // default output file name, 21 characters
  bool device_chosen = false;  // a device was chosen with F9 in this run: it stays OUTDEV
  std::string REPTITLE;        // page title of the descendant reports
  int16_t LINESPERPAGE = 0;
  int32_t LINECOUNT = 0;
  int16_t PAGENO = 0;

  // ---- GEDCOM import and export.
  std::string NOTEPATH;        // directory of note files ("" current)
  int16_t NOTESTOFILE = 0;     // 1: every note goes to a note file
  int16_t IMPORTFORMAT = 0;    // 1 formats 1 and 3; 0 and 5 the alternate importer
  int16_t NUMERICIDS = 0;      // 1 numeric identifiers, 0 text identifiers
  int16_t TITLEMODE = 0;       // what a TITL line does
  int16_t KEEPPLACES = 0;      // 1: place names as written
  std::string GEDFILE;         // the GEDCOM file name as typed
  std::string GEDLINE;         // the GEDCOM line in hand
  std::string key_work;        // record code text of NUMTOKEY / KEYTONUM
};

extern SharedBlock sb;
