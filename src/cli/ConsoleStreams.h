// Sets up standard output and standard error for the run: digit grouping on standard output
// and in the global locale, and word wrapping on each stream that is a terminal.
#pragma once

#include "cli/WordWrapBuf.h"

#include <cstdint>
#include <locale>
#include <streambuf>

struct ConsoleInfo {
    bool outputIsTerminal = false;
    bool errorIsTerminal = false;
    std::int32_t outputWidth = 80;
    std::int32_t errorWidth = 80;

    // What the platform reports for the two streams; each width is that of its own console.
    static ConsoleInfo Query();
};

// Lives for the whole run. When it goes, each wrapper writes the line it still holds and its
// stream gets back its own buffer, before the wrapper itself is destroyed.
class ConsoleStreams {
public:
    explicit ConsoleStreams(const ConsoleInfo& info = ConsoleInfo::Query());
    ~ConsoleStreams();

    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

private:
    std::locale previousGlobal;
    std::locale previousOutput;
    std::streambuf* outputBuffer;
    std::streambuf* errorBuffer;
    WordWrapBuf outputWrapper;
    WordWrapBuf errorWrapper;
    unsigned previousCodePage = 0;
};
