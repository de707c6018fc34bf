// Process set-up shared by the libFuzzer targets: output goes through the console set-up of the
// program (digit grouping, word wrapping as on a terminal) into a sink, and every process gets a
// private folder for the files an input stands for.
#pragma once

#include "cli/ConsoleStreams.h"
#include "fuzz/FuzzHarness.h"

#include <iostream>
#include <streambuf>

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

struct FuzzProcess {
    FuzzProcess()
    {
        std::cout.rdbuf(&sink);
        std::cerr.rdbuf(&sink);
    }
    NullBuffer sink;
    FuzzFolder folder;
    ConsoleStreams console{ConsoleInfo{true, true, 80, 80}};
};

// The one set-up of this process, made on first use.
inline FuzzProcess& TheFuzzProcess()
{
    static FuzzProcess process;
    return process;
}
