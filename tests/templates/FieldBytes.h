// Helpers of the template tests: the bytes a field holds, to compare with the bytes it was
// read from, and a template made through its factory row.
#pragma once

#include "model/FactoryTables.h"
#include "model/Template.h"
#include "model/TemplateFactory.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

// Numbers least significant byte first, runs of bytes as they are (a blob's wherever it holds
// them), text without its end.
inline ByteArray HeldBytes(const Field& field)
{
    if (const auto* blob = dynamic_cast<const FieldDataBlob*>(&field)) {
        const std::optional<BlobBytes> held = blob->bytes();
        return held ? ByteArray(held->view().begin(), held->view().end()) : ByteArray();
    }
    ByteArray bytes;
    std::visit(
        [&bytes](const auto* value) {
            using T = std::remove_cvref_t<decltype(*value)>;
            if constexpr (std::is_arithmetic_v<T>)
                WriteNum(bytes, *value);
            else if constexpr (std::is_same_v<T, ByteArray>)
                bytes = *value;
            else if constexpr (std::is_same_v<T, std::string>)
                bytes.assign(value->begin(), value->end());
        },
        field.valueVariant());
    return bytes;
}

// Null when the main table has no class for the tag.
inline std::unique_ptr<Template> CreateByTag(const std::string& tag, int format,
                                             const std::string& name = "record")
{
    const FactoryEntry* row = FindFactoryEntry(FactoryMain, TagFromText(tag));
    if (!row || !row->create)
        return nullptr;
    return row->create(name, format);
}
