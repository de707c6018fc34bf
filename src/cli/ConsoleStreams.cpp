/*
 * Reads what the two standard streams are attached to, then swaps in a locale that groups digits
 * and, on each terminal, a wrapping buffer. The constructor saves locales and buffers before it
 * changes them, so the destructor can put them back when the object goes.
 */
#include "cli/ConsoleStreams.h"

#include "support/CommaNumpunct.h"
#include "support/Platform.h"

#include <iostream>

ConsoleInfo ConsoleInfo::Query()
{
    ConsoleInfo info;
    info.outputIsTerminal = IsTerminal(StandardStream::Output);
    info.errorIsTerminal = IsTerminal(StandardStream::Error);
    info.outputWidth = ConsoleWidth(StandardStream::Output);
    info.errorWidth = ConsoleWidth(StandardStream::Error);
    return info;
}

// The wrappers receive the saved buffer pointers, and members are initialized in declaration
// order, so the two pointers must stay declared ahead of the wrappers.
ConsoleStreams::ConsoleStreams(const ConsoleInfo& info)
    : previousGlobal(std::locale()),
      previousOutput(std::cout.getloc()),
      outputBuffer(std::cout.rdbuf()),
      errorBuffer(std::cerr.rdbuf()),
      outputWrapper(outputBuffer, info.outputWidth),
      errorWrapper(errorBuffer, info.errorWidth)
{
    // Standard error keeps its classic locale, so numbers in messages carry no separators.
    const std::locale grouped(std::locale(), new comma_numpunct);
    std::cout.imbue(grouped);
    // Streams created from here on take this locale; std::cout already existed and needed its own
    // imbue.
    std::locale::global(grouped);

    // Names and paths are UTF-8 text; a console shows them as such.
    if (info.outputIsTerminal || info.errorIsTerminal)
        previousCodePage = UseUtf8ConsoleOutput();
    if (info.outputIsTerminal) {
        std::cout.rdbuf(&outputWrapper);
        std::cout.clear();
    }
    if (info.errorIsTerminal) {
        std::cerr.rdbuf(&errorWrapper);
        std::cerr.clear();
    }
}

ConsoleStreams::~ConsoleStreams()
{
    // Unequal when the stream was not wrapped or has since been given another buffer.
    if (std::cout.rdbuf() == &outputWrapper) {
        outputWrapper.flushLine();
        std::cout.rdbuf(outputBuffer);
    }
    if (std::cerr.rdbuf() == &errorWrapper) {
        errorWrapper.flushLine();
        std::cerr.rdbuf(errorBuffer);
    }
    std::cout.imbue(previousOutput);
    std::locale::global(previousGlobal);
    RestoreConsoleOutput(previousCodePage);
}
