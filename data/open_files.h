// Opening, creating and closing the five record files.
#pragma once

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
void SETNEXTRECORDS();
