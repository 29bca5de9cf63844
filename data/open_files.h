// Opening, creating and closing the five record files.
#pragma once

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
