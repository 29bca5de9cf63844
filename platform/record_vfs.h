// The file layer under the record manager's SQLite connection: SQLite's own
// file layer for the host, with every open, page read, write and flush of a
// record file (and of its journals) passing through the failure seam first
// (host_io's kDbOpen, kDbRead, kDbWrite, kDbSync). A planned failure answers
// as the host would have made SQLite answer: a full disk (ENOSPC, EDQUOT,
// EFBIG) as SQLITE_FULL, any other error as an I/O error; a planned refusal
// of a read-write open (EACCES, EPERM, EROFS) opens the record file for
// reading only, as SQLite does with a file it may not write.
#pragma once

namespace platform {

// The name to open SQLite databases with (registered on the first call).
const char* record_vfs_name();

}  // namespace platform
