/*
 * Turns the ways a program ends into throws and error numbers into text. Control does not come
 * back to the caller: the stack unwinds to whichever handler catches the exception. The two error
 * throwers fill in the message at the throw, so a handler can show it without a lookup.
 */
#include "platform/program_end.h"

namespace platform {

void end_program() { throw NormalEnd(); }
void return_to_main_menu() { throw ReturnToMainMenu(); }
void fatal_end() { throw FatalEnd(); }
void runtime_error(int code) { throw RuntimeError(code, runtime_error_message(code)); }
void reader_ended_error() { throw RuntimeError(kErrorDeviceFault, "Pipe reader ended"); }

std::string runtime_error_message(int code) {
  switch (code) {
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 14: return "Out of string space";
    case 24: return "Device timeout";
    case 25: return "Device fault";
    case 27: return "Out of paper";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 59: return "Bad record length";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 64: return "Bad file name";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 72: return "Disk-media error";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    // A number with no case still gets a text, so runtime_error(99) throws code 99 with this one.
    default: return "Unprintable error";
  }
}

// The lookup serves an error built with an empty text: code 53 then gives "File not found".
std::string RuntimeError::reason() const { return message.empty() ? runtime_error_message(code) : message; }

}  // namespace platform
