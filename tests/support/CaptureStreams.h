// Captures what standard output and standard error receive while it lives, and can feed
// standard input from a text.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class CaptureStreams {
public:
    explicit CaptureStreams(const std::string& input = {})
        : in_(input),
          oldOut_(std::cout.rdbuf(out_.rdbuf())),
          oldErr_(std::cerr.rdbuf(err_.rdbuf())),
          oldIn_(std::cin.rdbuf(in_.rdbuf()))
    {
    }
    ~CaptureStreams()
    {
        std::cout.rdbuf(oldOut_);
        std::cerr.rdbuf(oldErr_);
        std::cin.rdbuf(oldIn_);
    }
    CaptureStreams(const CaptureStreams&) = delete;
    CaptureStreams& operator=(const CaptureStreams&) = delete;

    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }
    // Forgets what was captured so far, for tests that run many inputs and check none of it.
    void clear()
    {
        out_.str({});
        err_.str({});
    }

private:
    std::ostringstream out_;
    std::ostringstream err_;
    std::istringstream in_;
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
    std::streambuf* oldIn_;
};
