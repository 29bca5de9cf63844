// Printer ports LPT1-LPT9. A port writes raw bytes, unchanged, to the sink
// that RL_LPTn names: a file or device path, or "|command" for a pipe (for
// example "|lp -o raw"). An unset RL_LPTn is a port that is not there.
//
// The status keeps the PC's meaning: 16 ready (selected, not busy, no error),
// 2 no such port, +32 paper out, +128 busy, +8 error. A file or pipe sink
// reports ready; RL_LPTn_STATUS=N fixes the status that port reports.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// The BIOS printer-port table: the port address of printer n (1-9), 0 when
// the port is not there.
uint16_t printer_port_address(int n);

// The byte the printer's status register (port + 1) reads, from which the
// caller computes the status as (byte AND F8h) XOR C8h.
uint8_t printer_status_register(int n);

// Opens the sink of printer n for writing (error 68, device unavailable,
// when the port is not there or the sink cannot be opened, a FIFO included
// that no program opens for reading within a few seconds); writes bytes;
// closes it. Used by the file channels for "LPTn:". A write the sink refuses
// is error 61 (disk full), 57 (an I/O error) or 25 (device fault), the
// latter told as such when the command of a pipe sink, or the reader of a
// FIFO, has ended.
int printer_open(int n);
void printer_write(int handle, std::string_view bytes);
void printer_close(int handle);

}  // namespace platform
