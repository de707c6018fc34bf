// Writes the PNG files of the export: each goes to the destination folder under its sanitized
// name and the suffix "png", through the output files and their overwrite policy.
#pragma once

#include "support/Numbers.h"

#include <string>

// True when the bytes were written; a file the overwrite policy skips, or that fails to write,
// gives false after the messages of the file layer.
bool writeExportedPNG(ByteArray png, const std::string& destination, const std::string& outputName);
