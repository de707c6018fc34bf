// The templates whose instance data is a short header that ends in a count, followed by that
// many elements of one fixed size. One row declares such a tag: its header rows, its element
// rows and where the element orders start; the elements are made once the count is known.
#pragma once

#include "model/Template.h"
#include "templates/Record.h"

#include <cstdint>
#include <span>
#include <string>

// Whether the link pass resolves the links of an array.
enum class ArrayLinks : uint8_t { None, Resolved };

struct FixedWidthArrayRow {
    // Written as: tag, header after "index" and "level" (the count last), element, order of the
    // first element field, links, fields after the elements. The count position follows from the
    // header: the count is its last row, which is 16 or 32 bits wide and lies after the 8 bytes
    // of "index" and "level" and the rows before it.
    consteval FixedWidthArrayRow(const char* tag_, std::span<const FieldRow> header_,
                                 std::span<const FieldRow> element_, int32_t firstElementOrder_,
                                 ArrayLinks links_ = ArrayLinks::None, std::span<const FieldRow> trailing_ = {})
        : tag(tag_), header(header_), element(element_), firstElementOrder(firstElementOrder_), links(links_),
          trailing(trailing_)
    {
        const FieldRow& count = header.back();
        if (count.fieldClass != FieldClass::U16 && count.fieldClass != FieldClass::U32)
            throw "the last header row is the element count, an unsigned 16- or 32-bit number";
        countOffset = 8;
        for (const FieldRow& row : header.first(header.size() - 1))
            countOffset += RowByteSize(row);
        countBits = 8 * RowByteSize(count);
    }

    const char* tag;
    // The fields after "index" and "level", in record order.
    std::span<const FieldRow> header;
    // One element: field k of element i (from 0) has the order firstElementOrder + m i + k, m
    // fields per element, and its row's name followed by i and "]".
    std::span<const FieldRow> element;
    int32_t firstElementOrder;
    ArrayLinks links;
    // Fields after the last element, whatever the count.
    std::span<const FieldRow> trailing;
    uint32_t countOffset = 0;
    uint32_t countBits = 0;
};

// A fixed-width array of the tag of its row, which lives as long as the template.
class FixedWidthArray : public Template {
public:
    FixedWidthArray(const FixedWidthArrayRow& row, std::string instanceName, int formatVersion);
    ~FixedWidthArray() override;
    // Makes count elements and the trailing fields, appended to the main fields in record order.
    void buildFixedWidthArray(uint32_t count) override;

protected:
    FieldStore store_;

private:
    const FixedWidthArrayRow& row_;
};
