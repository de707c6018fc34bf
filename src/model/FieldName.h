// The display name of a field. Most names are string literals, which are referred to without a
// copy; a name made at run time (an element's "font [3]") is kept in the object itself when it
// is short and on the heap when it is not.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

class FieldName {
public:
    // A literal lives for the whole run, so only its address is kept.
    template <size_t N>
    FieldName(const char (&literal)[N]) noexcept
        : size_(static_cast<uint32_t>(std::char_traits<char>::length(literal))), storage_(Storage::Literal)
    {
        text_.pointer = literal;
    }
    FieldName(std::string_view text) { assign(text); }
    FieldName(const std::string& text) { assign(text); }
    // A pointer may point at anything, so its text is copied.
    template <typename T>
        requires std::is_same_v<std::remove_cvref_t<T>, const char*> || std::is_same_v<std::remove_cvref_t<T>, char*>
    FieldName(T&& text)
    {
        assign(std::string_view(text));
    }

    FieldName(const FieldName& other) { copyFrom(other); }
    FieldName(FieldName&& other) noexcept : text_(other.text_), size_(other.size_), storage_(other.storage_)
    {
        other.storage_ = Storage::Literal;
        other.text_.pointer = "";
        other.size_ = 0;
    }
    FieldName& operator=(const FieldName& other)
    {
        if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    FieldName& operator=(FieldName&& other) noexcept
    {
        if (this != &other) {
            release();
            text_ = other.text_;
            size_ = other.size_;
            storage_ = other.storage_;
            other.storage_ = Storage::Literal;
            other.text_.pointer = "";
            other.size_ = 0;
        }
        return *this;
    }
    ~FieldName() { release(); }

    std::string_view view() const
    {
        return {storage_ == Storage::Inline ? text_.inlined : text_.pointer, size_};
    }
    operator std::string_view() const { return view(); }

private:
    enum class Storage : uint8_t { Literal, Inline, Heap };
    static constexpr size_t kInlineSize = 16;

    void assign(std::string_view text)
    {
        size_ = static_cast<uint32_t>(text.size());
        if (text.size() <= kInlineSize) {
            storage_ = Storage::Inline;
            std::memcpy(text_.inlined, text.data(), text.size());
        } else {
            storage_ = Storage::Heap;
            char* copy = new char[text.size()];
            std::memcpy(copy, text.data(), text.size());
            text_.pointer = copy;
        }
    }
    void copyFrom(const FieldName& other)
    {
        if (other.storage_ == Storage::Heap) {
            assign(other.view());
        } else {
            text_ = other.text_;
            size_ = other.size_;
            storage_ = other.storage_;
        }
    }
    void release() noexcept
    {
        if (storage_ == Storage::Heap)
            delete[] text_.pointer;
        storage_ = Storage::Literal;
    }

    union Text {
        const char* pointer;
        char inlined[kInlineSize];
    } text_{};
    uint32_t size_ = 0;
    Storage storage_ = Storage::Literal;
};
