#include "cli/ConsoleStreams.h"
#include "cli/WordWrapBuf.h"

#include "support/CaptureStreams.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace {

std::string Wrap(int width, const std::string& text)
{
    std::ostringstream target;
    {
        WordWrapBuf wrapper(target.rdbuf(), width);
        std::ostream out(&wrapper);
        out << text;
        wrapper.flushLine();
    }
    return target.str();
}

}  // namespace

TEST(WordWrapBuf, WrapsLinesByWidth)
{
    struct Case { int width; std::string in; std::string out; };
    const Case cases[] = {
        // Exactly the width stays; one more character wraps.
        {10, "abcde fghi\n", "abcde fghi\n"},
        {10, "abcde fghij\n", "abcde\nfghij\n"},
        // Continuation lines repeat the indent; breaks after "-" and "/" keep them.
        {20, "   alpha beta-gamma delta/epsilon zeta\n", "   alpha beta-gamma\n   delta/epsilon\n   zeta\n"},
        {12, "path/to/some/file.dat is here\n", "path/to/\nsome/\nfile.dat is\nhere\n"},
        // Runs of spaces collapse only when the line is wrapped.
        {8, "alpha  beta\n", "alpha\nbeta\n"},
        {20, "alpha  beta\n", "alpha  beta\n"},
        // Spaces only: written as they are. A word longer than the width stands alone.
        {4, "          \n", "          \n"},
        {6, "  a verylongword b\n", "  a\n  verylongword\n  b\n"},
        // Each line is wrapped on its own; an empty line stays empty.
        {5, "ab cd ef\n\nxy\n", "ab cd\nef\n\nxy\n"},
        // Trailing spaces vanish from a wrapped line; "- " leaves no empty word behind.
        {6, "one- two   \n", "one-\ntwo\n"},
        // Text after the last newline is held until flushed.
        {80, "first\nheld", "first\nheld"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(c.width, c.in), c.out) << "width " << c.width << ": " << c.in;
}

TEST(WordWrapBuf, SyncDoesNotWriteTheHeldLine)
{
    std::ostringstream target;
    WordWrapBuf wrapper(target.rdbuf(), 80);
    std::ostream out(&wrapper);
    out << "partial" << std::flush;
    EXPECT_EQ(target.str(), "");
    out << " line\n";
    EXPECT_EQ(target.str(), "partial line\n");
}

TEST(ConsoleStreams, WrapsEachTerminalStreamAtItsOwnWidth)
{
    const std::string line = "aaaa bbbb cccc dddd eeee ffff\n";
    CaptureStreams capture;
    {
        ConsoleStreams console({true, true, 80, 12});
        std::cout << line;
        std::cerr << line;
    }
    EXPECT_EQ(capture.out(), line);
    EXPECT_EQ(capture.err(), "aaaa bbbb\ncccc dddd\neeee ffff\n");
}

TEST(ConsoleStreams, RedirectedStreamsAreWrittenUnchanged)
{
    const std::string line = "aaaa bbbb cccc dddd eeee ffff\n";
    CaptureStreams capture;
    {
        ConsoleStreams console({false, true, 12, 80});
        std::cout << line;
        std::cerr << line;
    }
    EXPECT_EQ(capture.out(), line);
    EXPECT_EQ(capture.err(), line);
}

TEST(ConsoleStreams, HeldTextReachesTheStreamWhenTheRunEnds)
{
    CaptureStreams capture;
    std::streambuf* before = std::cout.rdbuf();
    {
        ConsoleStreams console({true, true, 80, 80});
        EXPECT_NE(std::cout.rdbuf(), before);
        std::cout << "no newline";
        std::cerr << "nor here";
        EXPECT_EQ(capture.out(), "");
    }
    EXPECT_EQ(std::cout.rdbuf(), before);
    EXPECT_EQ(capture.out(), "no newline");
    EXPECT_EQ(capture.err(), "nor here");
}

TEST(ConsoleStreams, GroupsDigitsOnStandardOutputOnly)
{
    CaptureStreams capture;
    {
        ConsoleStreams console({false, false, 80, 80});
        std::cout << 1234567 << " " << -1234 << " " << 999;
        std::cerr << 1234567;
        std::ostringstream later;
        later << 1234567;
        EXPECT_EQ(later.str(), "1,234,567");
    }
    EXPECT_EQ(capture.out(), "1,234,567 -1,234 999");
    EXPECT_EQ(capture.err(), "1234567");
}
