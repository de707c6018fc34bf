// The two process-wide settings of output files: what happens when an output file already
// exists, and how characters that cannot stand in a file name are replaced. The command line
// sets both before each command; nothing else changes them.
#pragma once

#include <string>
#include <string_view>

enum class OverwritePolicy : int { Ask = 0, Skip = 1, Overwrite = 2, Unique = 3 };
enum class SanitizePolicy : int { FullWidth = 0, PercentCodes = 1 };

void setOverwritePolicy(OverwritePolicy policy);
void setSanitizePolicy(SanitizePolicy policy);
OverwritePolicy overwritePolicy();
SanitizePolicy sanitizePolicy();

// Replaces each ":", "/" and "\" by its full-width form or its percent code, following the
// sanitize policy. On Windows, also replaces what else Windows refuses in a name and keeps the
// name off the reserved device names.
std::string sanitizeFileName(std::string_view name);

// Replaces what Windows refuses or drops in a file name: each of " * < > ? | by its full-width
// form (FullWidth) or its percent code (PercentCodes), each byte 0x01 to 0x1F by its percent
// code under either policy, and a final "." or " ", which Windows would cut off, by its percent
// code. A replacement is not scanned again. Used by sanitizeFileName on Windows only, but
// available everywhere.
std::string AvoidWindowsIllegalCharacters(std::string_view name, SanitizePolicy policy);

// A name that Windows would take for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
// in any letter case, alone or before a "." and anything else, trailing spaces ignored) gets
// a "_" in front; any other name is returned unchanged. Used by sanitizeFileName on Windows
// only, but available everywhere.
std::string AvoidReservedDeviceName(std::string_view name);
