/*
 * Lays out the font language record as a table of fixed-length texts, which the constructor builds
 * into the main fields; the template adds no behaviour of its own.
 */
#include "images/TemplateTSFL.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// The five texts take 320 of the record's 328 bytes, so another length here would change the
// record's size.
constexpr uint32_t kCharSetLength = 64;

// 328 bytes in every variant.
constexpr FieldRow kRows[] = {
    {String, "truncate chars (unused)", InAll(2), kCharSetLength},
    {String, "breaking chars", InAll(3), kCharSetLength},
    {String, "word ending chars (unused)", InAll(4), kCharSetLength},
    {String, "word non-ending chars (unused)", InAll(5), kCharSetLength},
    {String, "word non-starting chars (unused)", InAll(6), kCharSetLength},
};

} // namespace

TemplateTSFL::TemplateTSFL(std::string instanceName_, int formatVersion_)
    : Template("TSFL", std::move(instanceName_), formatVersion_)
{
    certified = true;
    store_.build(kRows, &mainFields);
}

TemplateTSFL::~TemplateTSFL() = default;

std::unique_ptr<Template> createTemplateTSFL(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSFL>(instanceName, formatVersion);
}
