// The files of a directory that match a DOS wildcard name, as the system's
// directory listing shows them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names (code page 437, in sorted order) of the files in the directory of
// `dos_pattern` ("RLOPTION.*", "C:\FAMILY\*.GED") that match its last part.
// A name and the pattern are each a base name and an extension; in either,
// "?" stands for one character (or none at the end) and "*" for the rest, and
// letters match in either case. Only names DOS can hold (a base of 1 to 8 and
// an extension of up to 3 characters) are listed, and no directories. None
// when the directory cannot be read.
std::vector<std::string> matching_file_names(std::string_view dos_pattern);

}  // namespace platform
