/*
 * Hands the bytes to the file layer and turns its result code into a bool.
 */
#include "images/PngExport.h"

#include "support/FileHandle.h"

bool writeExportedPNG(ByteArray png, const std::string& destination, const std::string& outputName)
{
    FileHandle file = openFileIn(destination, outputName, "png", 0, 1);
    return file.writeFile(std::move(png)) == writeWritten;
}
