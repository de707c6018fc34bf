// The display name of a field. Most names are string literals, which are referred to without a
// copy; a name made at run time (an element's "font [3]") is kept in the object itself when it
// is short and on the heap when it is not. Every template holds several fields, so the name
// takes 12 bytes: eight for the address or the short text, four for the size and the kind.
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
    {
        setPointer(literal, std::char_traits<char>::length(literal), Storage::Literal);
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

    // A text that lives for the whole run (a row of a constant table), referred to without a copy.
    static FieldName Literal(const char* text) noexcept
    {
        FieldName name("");
        name.setPointer(text, std::char_traits<char>::length(text), Storage::Literal);
        return name;
    }

    FieldName(const FieldName& other) { copyFrom(other); }
    FieldName(FieldName&& other) noexcept { takeFrom(other); }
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
            takeFrom(other);
        }
        return *this;
    }
    ~FieldName() { release(); }

    std::string_view view() const { return {storage() == Storage::Inline ? bytes_ : pointer(), size()}; }
    operator std::string_view() const { return view(); }
    // The bytes of the text that the name keeps on the heap: 0 for a literal or a short name.
    size_t heapBytes() const { return storage() == Storage::Heap ? size() : 0; }

private:
    enum class Storage : uint32_t { Literal, Inline, Heap };
    static constexpr size_t kInlineSize = 8;
    static constexpr uint32_t kStorageShift = 30;
    static constexpr uint32_t kSizeMask = (uint32_t{1} << kStorageShift) - 1;
    static_assert(sizeof(const char*) <= kInlineSize);

    uint32_t size() const { return sizeAndStorage_ & kSizeMask; }
    Storage storage() const { return static_cast<Storage>(sizeAndStorage_ >> kStorageShift); }
    const char* pointer() const
    {
        const char* address = nullptr;
        std::memcpy(&address, bytes_, sizeof address);
        return address;
    }
    void setPointer(const char* address, size_t size, Storage storage)
    {
        std::memcpy(bytes_, &address, sizeof address);
        setSize(size, storage);
    }
    void setSize(size_t size, Storage storage)
    {
        // A name is a label; one of a gigabyte or more keeps its first gigabyte.
        const auto kept = static_cast<uint32_t>(size > kSizeMask ? kSizeMask : size);
        sizeAndStorage_ = kept | (static_cast<uint32_t>(storage) << kStorageShift);
    }
    void assign(std::string_view text)
    {
        text = text.substr(0, kSizeMask);
        if (text.size() <= kInlineSize) {
            std::memcpy(bytes_, text.data(), text.size());
            setSize(text.size(), Storage::Inline);
        } else {
            char* copy = new char[text.size()];
            std::memcpy(copy, text.data(), text.size());
            setPointer(copy, text.size(), Storage::Heap);
        }
    }
    void copyFrom(const FieldName& other)
    {
        if (other.storage() == Storage::Heap) {
            assign(other.view());
        } else {
            std::memcpy(bytes_, other.bytes_, kInlineSize);
            sizeAndStorage_ = other.sizeAndStorage_;
        }
    }
    void takeFrom(FieldName& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, kInlineSize);
        sizeAndStorage_ = other.sizeAndStorage_;
        other.setPointer("", 0, Storage::Literal);
    }
    void release() noexcept
    {
        if (storage() == Storage::Heap)
            delete[] pointer();
        setPointer("", 0, Storage::Literal);
    }

    char bytes_[kInlineSize];
    uint32_t sizeAndStorage_;
};
