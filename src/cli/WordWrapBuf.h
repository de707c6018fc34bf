// A stream buffer that word-wraps each whole line to the console width before passing it on.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>

class WordWrapBuf : public std::streambuf {
public:
    // target receives all output; width is the console width in columns.
    WordWrapBuf(std::streambuf* target, std::int32_t width);
    ~WordWrapBuf() override = default;

    WordWrapBuf(const WordWrapBuf&) = delete;
    WordWrapBuf& operator=(const WordWrapBuf&) = delete;

    // Writes the held line to the target, wrapped, and empties it.
    void flushLine();

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void write(const std::string& text);

    std::streambuf* target;
    std::string line;  // the current line, not yet written, without its newline
    std::int32_t width;
};
