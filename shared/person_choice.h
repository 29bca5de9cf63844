// The person choice by name: shows the matches of sb.NAMETEXT on rows 22-24
// and returns the accepted record number in sb.RECNO (0: none).
#pragma once

void SHOWMATCH();
