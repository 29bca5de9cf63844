// Low-level file routines on DOS-style handles, with one error number per
// program (0 none), and the file probe FILEEXISTS. None of them stops the
// program or prints.
#pragma once
#include <cstdint>
#include <string>

// Opens for reading and writing; a file the user may only read (no write
// permission, a read-only file or medium) is opened for reading, with the
// error number 0.
void HOPEN(const std::string& name, int16_t& handle);
void HCREATE(const std::string& name);
void HREAD(int16_t handle, char* buffer, int16_t count);
void HWRITE(int16_t handle, const char* buffer, int16_t count);
void HCLOSE(int16_t handle);
int32_t HLENGTH(int16_t handle);
int16_t FILEERROR();     // -1 when the error number is not 0
int16_t ERRORNUMBER();
void SETERROR(int16_t n);
// 0 when a file or directory of that name exists; 256 + the DOS error code
// otherwise (258/274 not found, 259 path not found); a critical-error code
// when the drive fails. The name may end with a NUL byte.
int16_t FILEEXISTS(const std::string& name);
