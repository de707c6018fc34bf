// The few operating-system services the tool needs, behind one interface. This is the only
// place that knows which platform it is built for.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class StandardStream { Output, Error };

// The program's arguments as UTF-8 strings, the program path first. On Windows they are taken
// from the wide command line so that non-ASCII names survive; elsewhere argv is copied.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether the stream is connected to a terminal (not redirected to a file or pipe).
bool IsTerminal(StandardStream stream);

// The width in columns of the console window the stream writes to; 80 when it has none or the
// width cannot be read.
int ConsoleWidth(StandardStream stream);

// The system's dots per inch for display scaling; 96 where the platform cannot tell.
unsigned SystemDpi();

// The calendar time as local time; false when the conversion fails.
bool ToLocalTime(std::time_t time, std::tm& local);

// The last component of the path as the file system keeps it, as UTF-8 text: on a file system
// that ignores letter case this spelling can differ from the path's. None when it cannot be read.
std::optional<std::string> StoredFileName(const std::filesystem::path& path);
