#include "support/Messages.h"

#include <iostream>
#include <string>

std::string Quote(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        // The backslash is escaped too, so a\b becomes "a\\b" and differs from an escaped quote.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

namespace {
// The line goes out in one piece: standard error is unbuffered, so each insertion would be a
// write of its own, and a load may report hundreds of thousands of fields it could not read.
void Report(std::string_view prefix, std::string_view message)
{
    std::string line;
    line.reserve(prefix.size() + message.size() + 1);
    line.append(prefix).append(message) += '\n';
    std::cerr << line;
}
}

void ReportError(std::string_view message) { Report("Error: ", message); }
void ReportWarning(std::string_view message) { Report("Warning: ", message); }
void ReportAdvisory(std::string_view message) { Report("Advisory: ", message); }
