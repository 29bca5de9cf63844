// Opening, creating and closing the five record files.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The channel on which OPENFILES keeps RLAUDIT.TXT open for appending, out of
// the way of the channels the programs number from 1 upwards.
constexpr int kAuditChannel = 255;

// Opens the five files (see open_files.cpp); their opens, and the reads
// after them until the program first waits, wait for other programs' locks
// one busy wait in all (platform::share_busy_wait_until_idle).
void OPENFILES();
// OPENFILES once more in the same start of a program, which opens the files
// again by itself (the GEDCOM program, in accelerated mode): the block that
// names the files another program keeps and waits for Enter is told only
// when no opening since the last OPENFILES has told it, once a start.
void reopen_files();
void CREATEFILES();
void CLOSEFILES();
void STOPMANAGER();
void COUNTPERSONS();
void LASTPERSON();
void LASTMARR();
void LASTLOC();
void LASTSOURCE();
void LASTMAIL();
// NEXTREC of file n (1-5) from its last record (1 for an empty file); STAT
// as the last-record routine left it.
void set_next_record(int n);
// The same for every file; the five reads wait for other programs' locks
// one busy wait in all (platform::SharedBusyWait).
void set_next_records();

// A count of records as the programs show it: the number as the console
// prints it, then `label` (" 12 persons"); when the count could not be read
// (`status` is neither 0 nor 9), the label without its trailing blanks,
// "STAT=", the status and the record manager's message in its place
// ("persons STAT= 30 damaged or not a record file"), never a number.
std::string count_text(int32_t count, int16_t status, const std::string& label);

// A record manager status as the screens state a failure: "STAT=", the
// number and the record manager's message ("STAT= 18 disk full").
std::string status_words(int16_t status);

// The files among `needed` (1-5) that the last OPENFILES could not open, one
// line each ("RLLOCATE.DT5 did not open: STAT= 85 in use by another
// program"); empty when a piece of work that reads them may go on.
std::vector<std::string> files_not_open(std::initializer_list<int> needed);

// Why the record files do not allow a piece of work to change records: one
// line for each of the five files that the last OPENFILES could not open
// ("RLPERSON.DT5 did not open: STAT= 30 damaged or not a record file"), and
// one for each of the files `written` (1-5) that this user may only read
// ("RLMARR.DT5 may only be read"). Empty when the work may go on. A pass
// that changes records after reading others (a purge that deletes what no
// person names) would change the wrong ones when a file is damaged or
// missing, so such a file bars every change. A file that another program
// kept at the opening is sound, only not to be had now: it bars the work
// only when it is among the files the work writes or the files `read`
// that it reads besides.
std::vector<std::string> files_barring_changes(std::initializer_list<int> written,
                                               std::initializer_list<int> read = {});
