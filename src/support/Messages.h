// The one place for the conventions of messages: quoting of names and values, and the
// "Error: ", "Warning: " and "Advisory: " lines that go to standard error.
#pragma once

#include <string>
#include <string_view>

// The text in double quotes, with double quotes and backslashes inside preceded by a backslash.
std::string Quote(std::string_view text);

// Write "Error: ", "Warning: " or "Advisory: ", the message and a line break to standard error.
void ReportError(std::string_view message);
void ReportWarning(std::string_view message);
void ReportAdvisory(std::string_view message);
