// Numbered file channels, as the programs use them: opened for input, output,
// append, random access (fixed record length) or binary access, on a file
// given by its DOS-style name or on a device: "SCRN:" (the console),
// "LPT1:"-"LPT9:" (printer sinks) and "NUL" (discards output, reads as empty).
//
// A failure that the old run time would raise (file not found, path not
// found, bad file name, disk full, permission denied, input past end, device
// unavailable...) throws RuntimeError with the run time's error number and
// message; it is never a crash or a hang.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class FileMode { kInput, kOutput, kAppend, kRandom, kBinary };

// OPEN name FOR mode AS #channel [LEN = record_length]. Random and binary
// create a missing file. Channel numbers 1-255.
void file_open(std::string_view dos_name, FileMode mode, int channel, int record_length = 128);
// OPEN name FOR OUTPUT AS #channel for a file that does not exist yet: false,
// with nothing opened, when a file of that name exists (in any case of its
// letters, as every open finds names); failures as file_open. The name is
// looked up once and the file made with the lookup's answer, so that a free
// name is found and taken in one step.
bool file_create_new(std::string_view dos_name, int channel);
// A random channel (record_length as file_open's) on a new file of its own
// that no other program sees and that goes when the channel closes: a work
// file for a piece of work whose usual place (the data directory) this user
// may not write. It is made in the host's directory for temporary files
// (TMPDIR, else /tmp); a failure raises as file_open does.
void file_open_temporary(int channel, int record_length);
// OPEN name FOR OUTPUT AS #channel for an output that replaces the whole
// file (an export): the bytes go to a new file beside the file the name
// stands for (for a symbolic link, beside the file the link names), and that
// file stays as it is until file_commit or file_close puts the new file in
// its place (a rename: a link stays a link and names the new content; the
// earlier file's permission bits are kept). The new file has no name while
// it is written where the host allows it, so that a program that ends
// before its output is whole leaves nothing behind; elsewhere its hidden
// name goes when the program ends (hidden_outputs.h), and hidden files of
// killed programs in the directory are removed first.
// Whether the new file can take the earlier file's place is decided here,
// before anything is written: where this user may make no new file in the
// directory, or may not replace the file (another user's file in a
// directory with the sticky bit, as /tmp), the output is written over the
// earlier file in place, which keeps its bytes until the first write.
// A device name, and a host file that is not a regular file (a FIFO, a
// character device), is opened as file_open opens it: the bytes go straight
// there. Failures as file_open; also a directory in which no new file may
// be made for a file that is not there yet, and a new file that cannot be
// made for another reason (a full disk).
void file_open_replacing(std::string_view dos_name, int channel);
// CLOSE #channel of an output whose bytes are all written: for a channel of
// file_open_replacing the new file takes its place only now. A failure is
// raised and leaves the channel open, the named file as it was, for
// file_close_unfinished; any other channel closes as file_close.
void file_commit(int channel);

// What an output that failed left of the file its name stands for.
enum class OutputLeft {
  kNoFile,       // no file, as before it: the unfinished one is removed
  kEarlierFile,  // the earlier file, byte for byte (a link still names it)
  kDevice,       // a device or pipe of the host: nothing can be removed from it
  kUnfinished,   // the unfinished bytes are still in a file (`file`, a host path)
  kWrittenOver,  // the file itself (`file`) was written over in place: it holds the unfinished bytes
};
struct UnfinishedOutput {
  OutputLeft left = OutputLeft::kNoFile;
  std::string file;
};
// Closes an output channel after a failed write or read on it (or a failed
// file_commit), without raising, and tells what is left: a channel of
// file_open_replacing gives up its new file (an unnamed one goes with the
// close; a named one is removed, kUnfinished when that fails); one written
// over its file in place leaves kEarlierFile before its first write, then
// kWrittenOver. A channel of
// file_open on a file keeps what was written (kUnfinished); a device, or a
// host file that is not a regular file, is kDevice; a channel that is not
// open leaves kNoFile.
UnfinishedOutput file_close_unfinished(int channel);
// CLOSE #channel (a channel that is not open is ignored). A channel of
// file_open_replacing is committed (file_commit); when that fails its new
// file is given up before the failure is raised.
void file_close(int channel);
// CLOSE #channel after a failed write or read on it: the channel is free
// again, and a failure of the close itself is not raised (the first failure
// is the one the caller tells). An output of file_open_replacing is given up
// (file_close_unfinished), never put in the place of its file.
void file_close_after_failure(int channel);
// CLOSE: every channel. An output of file_open_replacing that is still open
// was not finished (the program is leaving the work): its new file is given
// up and the file it would replace stays as it was.
void file_close_all();
bool file_is_open(int channel);
int free_channel();  // FREEFILE

int64_t file_length(int channel);  // LOF
bool file_eof(int channel);        // EOF
// SEEK #channel, position: 1-based record (random) or byte (other modes).
void file_seek(int channel, int64_t position);
int64_t file_position(int channel);  // SEEK(channel): the next record or byte

// Random: PUT/GET record n (1-based; 0 = the next one). PUT writes the bytes
// cut or padded with NULs to the record length; GET past the end gives NULs.
// Binary: n is the 1-based byte position (0 = current); PUT writes the bytes,
// GET reads bytes.size() bytes (NULs past the end).
void file_put(int channel, int64_t n, std::string_view bytes);
void file_get(int channel, int64_t n, std::string& bytes);

// LINE INPUT #: the next line without its CR LF (a lone CR or LF also ends a
// line); error 62 at the end of the file.
std::string file_line_input(int channel);
// INPUT$(count, #channel): the next count bytes.
std::string file_read_bytes(int channel, int count);
// PRINT #channel, text;  -- the bytes as they are, no line end added.
void file_print(int channel, std::string_view text);

// Cuts the file of an output or append channel back to `length` bytes (a
// listing or chart that could not be written whole leaves the file as it
// was before it); a device channel is left alone.
void file_truncate(int channel, int64_t length);

// True when `text` can stand in a file name: no control character (NUL
// among them) and no wildcard "*" or "?". A name with one is refused as a bad
// file name (error 64) by every routine here.
bool fits_file_name(std::string_view text);

// The run time's error number for a failed host call's errno (53 for
// ENOENT, 61 for ENOSPC, 70 for EACCES...), as the file channels raise it.
int runtime_error_of(int host_error);

// KILL, NAME ... AS ...
void file_delete(std::string_view dos_name);
// KILL of a file that a piece of work made through its name: for a symbolic
// link, the file the link names is removed and the link stays, as it was
// before the work made the file; for any other name as file_delete.
void file_delete_through_link(std::string_view dos_name);
void file_rename(std::string_view from, std::string_view to);

// MKDIR and CHDIR are not used by the programs.

}  // namespace platform

namespace platform {
// Where "SCRN:" output goes: the console installs its print() here.
void set_screen_device(void (*write)(std::string_view text));
}  // namespace platform
