/*
 * Escapes quoted text and sends each kind of message through one function that adds its prefix.
 */
#include "support/Messages.h"

#include <iostream>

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
void Report(std::string_view prefix, std::string_view message)
{
    std::cerr << prefix << message << '\n';
}
}

void ReportError(std::string_view message) { Report("Error: ", message); }
void ReportWarning(std::string_view message) { Report("Warning: ", message); }
void ReportAdvisory(std::string_view message) { Report("Advisory: ", message); }
