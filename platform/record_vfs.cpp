/*
 * Wraps SQLite's default VFS in a second one that asks the failure seam before opens, reads,
 * writes and syncs and forwards the rest to the host. record_vfs_name registers it once; x_open
 * then pairs each file with a host file, and later calls on that file go through kMethods to the
 * host's methods. The functions that work on no open file go through g_host, which must be set
 * before SQLite can reach g_vfs. A planned failure of a read, write or sync returns before the
 * host is called, so that call changes nothing on disk.
 */
#include "platform/record_vfs.h"

#include <sqlite3.h>

#include <cerrno>

#include "platform/host_io.h"

namespace platform {
namespace {

constexpr const char* kName = "rl-record-files";

// Each file of this layer holds the host layer's file right behind it.
struct SeamFile {
  // Must stay the first member: SQLite knows the file only as a sqlite3_file*, and real() casts
  // that pointer back to SeamFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_vfs* g_host = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<SeamFile*>(f)->real; }
// The host's method table is there for every file that gets here, because x_open installs kMethods
// only when the host has set its own.
const sqlite3_io_methods& host(sqlite3_file* f) { return *real(f)->pMethods; }

bool full_disk(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

int x_close(sqlite3_file* f) { return host(f).xClose(real(f)); }

int x_read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (host_io::planned(host_io::Op::kDbRead)) return SQLITE_IOERR_READ;
  return host(f).xRead(real(f), buffer, amount, offset);
}

int x_write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // The planned error is taken from errno, so nothing may come between planned() and this test
  // that could change it.
  if (host_io::planned(host_io::Op::kDbWrite)) return full_disk(errno) ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  return host(f).xWrite(real(f), buffer, amount, offset);
}

int x_truncate(sqlite3_file* f, sqlite3_int64 size) { return host(f).xTruncate(real(f), size); }

int x_sync(sqlite3_file* f, int flags) {
  if (host_io::planned(host_io::Op::kDbSync)) return full_disk(errno) ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
  return host(f).xSync(real(f), flags);
}

int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return host(f).xFileSize(real(f), size); }
int x_lock(sqlite3_file* f, int level) { return host(f).xLock(real(f), level); }
int x_unlock(sqlite3_file* f, int level) { return host(f).xUnlock(real(f), level); }
int x_check_reserved_lock(sqlite3_file* f, int* out) { return host(f).xCheckReservedLock(real(f), out); }
int x_file_control(sqlite3_file* f, int op, void* arg) { return host(f).xFileControl(real(f), op, arg); }
int x_sector_size(sqlite3_file* f) { return host(f).xSectorSize(real(f)); }
int x_device_characteristics(sqlite3_file* f) { return host(f).xDeviceCharacteristics(real(f)); }

int x_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // The version is tested before the pointer: a version 1 method table ends before the shared
  // memory members, and reading them would go past its end.
  if (host(f).iVersion < 2 || !host(f).xShmMap) return SQLITE_IOERR_SHMMAP;
  return host(f).xShmMap(real(f), region, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  if (host(f).iVersion < 2 || !host(f).xShmLock) return SQLITE_IOERR_SHMLOCK;
  return host(f).xShmLock(real(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) {
  if (host(f).iVersion >= 2 && host(f).xShmBarrier) host(f).xShmBarrier(real(f));
}
int x_shm_unmap(sqlite3_file* f, int remove) {
  // Success, not an error: where the host lacks shared memory, x_shm_map has mapped nothing that
  // would need undoing.
  if (host(f).iVersion < 2 || !host(f).xShmUnmap) return SQLITE_OK;
  return host(f).xShmUnmap(real(f), remove);
}

// Pages read through the memory map count as reads.
int x_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;
  if (host_io::planned(host_io::Op::kDbRead)) return SQLITE_IOERR_READ;
  // SQLITE_OK with a null page tells SQLite that no mapping is to be had, and it reads the page
  // through xRead instead.
  if (host(f).iVersion < 3 || !host(f).xFetch) return SQLITE_OK;
  return host(f).xFetch(real(f), offset, amount, out);
}
int x_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  if (host(f).iVersion < 3 || !host(f).xUnfetch) return SQLITE_OK;
  return host(f).xUnfetch(real(f), offset, page);
}

// Filled by position, so the order must be that of sqlite3_io_methods. It claims version 3
// whatever the host has, which is why the shared memory and fetch wrappers check the host's
// version themselves.
const sqlite3_io_methods kMethods = {
    3,           x_close,        x_read,          x_write,       x_truncate,
    x_sync,      x_file_size,    x_lock,          x_unlock,      x_check_reserved_lock,
    x_file_control, x_sector_size, x_device_characteristics, x_shm_map, x_shm_lock,
    x_shm_barrier, x_shm_unmap,  x_fetch,         x_unfetch,
};

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  auto* sf = reinterpret_cast<SeamFile*>(f);
  // Cleared before any return: SQLite calls xClose after a failed open if pMethods is set.
  sf->base.pMethods = nullptr;
  // The host's file starts right after this struct, in the room that szOsFile reserves for it.
  sf->real = reinterpret_cast<sqlite3_file*>(sf + 1);
  sf->real->pMethods = nullptr;
  if (host_io::planned(host_io::Op::kDbOpen)) {
    int error = errno;
    bool refused = error == EACCES || error == EPERM || error == EROFS;
    // Only a main database asked for read-write can fall back to reading. EACCES on such a file
    // goes on below; ENOSPC, or EACCES on a journal, ends here.
    if (!refused || !(flags & SQLITE_OPEN_MAIN_DB) || !(flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
    // CREATE goes together with READWRITE, since SQLite allows it only with a read-write open.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = g_host->xOpen(g_host, name, sf->real, flags, out_flags);
  // Follows the host's pMethods, not rc: a host that fails but sets its methods still needs its
  // xClose, which SQLite reaches only through ours.
  if (sf->real->pMethods) sf->base.pMethods = &kMethods;
  return rc;
}

int x_delete(sqlite3_vfs*, const char* name, int sync_dir) { return g_host->xDelete(g_host, name, sync_dir); }
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_host->xAccess(g_host, name, flags, out); }
int x_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_host->xFullPathname(g_host, name, n, out);
}
void* x_dl_open(sqlite3_vfs*, const char* name) { return g_host->xDlOpen(g_host, name); }
void x_dl_error(sqlite3_vfs*, int n, char* out) { g_host->xDlError(g_host, n, out); }
void (*x_dl_sym(sqlite3_vfs*, void* lib, const char* sym))(void) { return g_host->xDlSym(g_host, lib, sym); }
void x_dl_close(sqlite3_vfs*, void* lib) { g_host->xDlClose(g_host, lib); }
int x_randomness(sqlite3_vfs*, int n, char* out) { return g_host->xRandomness(g_host, n, out); }
int x_sleep(sqlite3_vfs*, int micros) { return g_host->xSleep(g_host, micros); }
int x_current_time(sqlite3_vfs*, double* out) { return g_host->xCurrentTime(g_host, out); }
int x_get_last_error(sqlite3_vfs*, int n, char* out) {
  return g_host->xGetLastError ? g_host->xGetLastError(g_host, n, out) : 0;
}
int x_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
  if (g_host->iVersion >= 2 && g_host->xCurrentTimeInt64) return g_host->xCurrentTimeInt64(g_host, out);
  // The older call gives Julian days, the newer one milliseconds: 2440587.5 days become
  // 210866760000000.
  double days = 0;
  int rc = g_host->xCurrentTime(g_host, &days);
  *out = static_cast<sqlite3_int64>(days * 86400000.0);
  return rc;
}

// Static because SQLite keeps the pointer after registration and does not copy the struct.
sqlite3_vfs g_vfs;

bool register_vfs() {
  // No memory statistics: without them an allocation inside SQLite takes no
  // global lock. Only possible before SQLite starts, which the next call does.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  g_host = sqlite3_vfs_find(nullptr);
  if (!g_host) return false;
  g_vfs = sqlite3_vfs{};
  // Version 2 brings in xCurrentTimeInt64 but not the system call members of version 3, which stay
  // null.
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes for each file, so it must cover both structs: 16 for ours and
  // 120 for the host's would give 136.
  g_vfs.szOsFile = static_cast<int>(sizeof(SeamFile)) + g_host->szOsFile;
  g_vfs.mxPathname = g_host->mxPathname;
  g_vfs.zName = kName;
  g_vfs.xOpen = x_open;
  g_vfs.xDelete = x_delete;
  g_vfs.xAccess = x_access;
  g_vfs.xFullPathname = x_full_pathname;
  g_vfs.xDlOpen = x_dl_open;
  g_vfs.xDlError = x_dl_error;
  g_vfs.xDlSym = x_dl_sym;
  g_vfs.xDlClose = x_dl_close;
  g_vfs.xRandomness = x_randomness;
  g_vfs.xSleep = x_sleep;
  g_vfs.xCurrentTime = x_current_time;
  g_vfs.xGetLastError = x_get_last_error;
  g_vfs.xCurrentTimeInt64 = x_current_time_int64;
  // The 0 leaves the default VFS as it was; only connections opened with kName pass through the
  // seam.
  return sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
}

}  // namespace

const char* record_vfs_name() {
  // Runs once, and a failure is kept as well: each later call then gives null again.
  static const bool registered = register_vfs();
  return registered ? kName : nullptr;
}

}  // namespace platform
