#include "cli/WordWrapBuf.h"

#include <utility>
#include <vector>

WordWrapBuf::WordWrapBuf(std::streambuf* target, std::int32_t width) : target(target), width(width)
{
}

WordWrapBuf::int_type WordWrapBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return c;
    const char ch = traits_type::to_char_type(c);
    if (ch != '\n') {
        line += ch;
        return c;
    }
    flushLine();
    target->sputc('\n');
    // A terminal shows each line as it is finished, as a reader watching a long run expects.
    target->pubsync();
    return c;
}

int WordWrapBuf::sync()
{
    // The held line stays held: it is written when its newline arrives.
    return target->pubsync();
}

void WordWrapBuf::write(const std::string& text)
{
    target->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}

void WordWrapBuf::flushLine()
{
    if (line.empty())
        return;
    if (static_cast<std::int64_t>(line.size()) <= width) {
        write(line);
        line.clear();
        return;
    }

    const size_t indentLength = line.find_first_not_of(' ');
    const std::string indent = line.substr(0, indentLength == std::string::npos ? line.size() : indentLength);

    // Words end at a space or NUL (dropped) or after a "-" or "/" (kept); each remembers
    // whether it joins the previous word with a space.
    struct Word { std::string text; bool spaced; };
    std::vector<Word> words;
    std::string word;
    bool wordSpaced = false;
    bool nextSpaced = false;
    for (size_t i = indent.size(); i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == ' ' || ch == '\0') {
            if (!word.empty())
                words.push_back({std::move(word), wordSpaced});
            word.clear();
            nextSpaced = true;
            continue;
        }
        if (word.empty())
            wordSpaced = nextSpaced;
        word += ch;
        if (ch == '-' || ch == '/') {
            words.push_back({std::move(word), wordSpaced});
            word.clear();
            nextSpaced = false;
        }
    }
    if (!word.empty())
        words.push_back({std::move(word), wordSpaced});

    std::string current = indent;
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        if (i == 0) {
            current += w.text;
            continue;
        }
        const size_t joined = current.size() + (w.spaced ? 1 : 0) + w.text.size();
        if (static_cast<std::int64_t>(joined) > width) {
            write(current);
            write("\n");
            current = indent + w.text;
        } else {
            if (w.spaced)
                current += ' ';
            current += w.text;
        }
    }
    if (!current.empty())
        write(current);
    line.clear();
}
