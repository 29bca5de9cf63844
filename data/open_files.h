// Opening, creating and closing the five record files.
#pragma once
#include <cstdint>
#include <string>

// The channel on which OPENFILES keeps RLAUDIT.TXT open for appending, out of
// the way of the channels the programs number from 1 upwards.
constexpr int kAuditChannel = 255;

void OPENFILES();
void CREATEFILES();
void CLOSEFILES();
void STOPMANAGER();
void COUNTPERSONS();
void LASTPERSON();
void LASTMARR();
void LASTLOC();
void LASTSOURCE();
void LASTMAIL();
// NEXTREC of every file from its last record (1 for an empty file).
void set_next_records();
// The name of record file n (1 RLPERSON.DT5 ... 5 RLMAIL.DT5).
const char* record_file_name(int n);

// A count of records as the programs show it: the number as the console
// prints it, then `label` (" 12 persons"); when the count could not be read
// (`status` is neither 0 nor 9), the label without its trailing blanks,
// "STAT=", the status and the record manager's message in its place
// ("persons STAT= 30 damaged or not a record file"), never a number.
std::string count_text(int32_t count, int16_t status, const std::string& label);
