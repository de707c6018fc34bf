/*
 * Describes u, v pairs behind a 32-bit count, followed by one fixed block of padding that does not
 * repeat with the elements.
 */
#include "templates/TemplateTXCA.h"

#include "model/CreateFunctions.h"
#include "templates/FixedWidthArrayRows.h"

#include <memory>

namespace {

using enum FieldClass;
using enum Export;

constexpr auto kTXCAHeader = CountHeader(20, U32, "texture coord count");
constexpr FieldRow kTXCAElement[] = {{F32, "u coordinate [", InAll(0)}, {F32, "v coordinate [", InAll(1)}};
// Bytes the game fills at run time, after the last element whatever the count.
constexpr FieldRow kTXCATrailing[] = {{Padding, "runtime coords", InAll(1000000), 480, Zeros}};

using enum ArrayLinks;

// None is spelled out because the trailing rows come after it in the argument list. With a count
// of 3, 24 bytes of coordinates precede the 480 of padding.
constexpr FixedWidthArrayRow kRow{"TXCA", kTXCAHeader, kTXCAElement, 5, None, kTXCATrailing};

} // namespace

TemplateTXCA::TemplateTXCA(std::string name, int format) : FixedWidthArray(kRow, std::move(name), format) {}

std::unique_ptr<Template> createTemplateTXCA(const std::string& name, int format)
{
    return std::make_unique<TemplateTXCA>(name, format);
}
