/*
 * Describes the font family record as tables of field rows, which the constructor builds into the
 * main fields. In the later variants the font links follow once their count is known:
 * buildFixedWidthArray keeps them in a store of their own, and fontLinks reads them from there. In
 * Windows alpha 6 fontLinks returns the three fixed links instead. Until the array is built, a
 * later variant gives an empty list.
 */
#include "images/TemplateTSFF.h"

#include "model/CreateFunctions.h"

namespace {

using enum FieldClass;

// 24 bytes in Windows alpha 6; 32 bytes and 4 per font in every later variant.
constexpr FieldRow kRows[] = {
    {Padding, "padding", InRetail(2), 16, Export::Zeros},
    {Link, "font language", InAll(3)},
    {U32, "font type count", InRetail(4)},
    {Link, "font 1", InAlpha6(5)},
    {Link, "font 2", InAlpha6(6)},
    {Link, "font 3", InAlpha6(7)},
};
// The array's element i takes the order after every field before the array, plus i.
constexpr FieldRow kFontRows[] = {
    {Link, "font [", InRetail(0)},
};

constexpr auto kFont1 = FieldNamed<FieldLink>(kRows, "font 1");
constexpr auto kFont2 = FieldNamed<FieldLink>(kRows, "font 2");
constexpr auto kFont3 = FieldNamed<FieldLink>(kRows, "font 3");
constexpr auto kFont = FieldNamed<FieldLink>(kFontRows, "font [");

// The count of font links sits just before the links themselves.
constexpr uint64_t kFontCountOffset = 28;

} // namespace

TemplateTSFF::TemplateTSFF(std::string instanceName_, int formatVersion_)
    : Template("TSFF", std::move(instanceName_), formatVersion_), fields_(store_.build(kRows, &mainFields))
{
    hasLinks = true;
    certified = true;
    fixedArrayCountOffset = kFontCountOffset;
}

TemplateTSFF::~TemplateTSFF() = default;

void TemplateTSFF::buildFixedWidthArray(uint32_t count)
{
    // The links of an earlier call must go first, because the order of the first new link is taken
    // from the number of main fields.
    fontStore_.clearFrom(mainFields);
    const auto first = static_cast<int32_t>(mainFields.size()) + 1;
    fonts_ = &fontStore_.build({RepeatedRows{kFontRows, count, first, 1}}, &mainFields);
}

bool TemplateTSFF::hasFixedWidthArray()
{
    return formatVersion != kWinA6;
}

std::vector<const FieldLink*> TemplateTSFF::fontLinks() const
{
    if (formatVersion == kWinA6)
        return {&fields_.get(kFont1), &fields_.get(kFont2), &fields_.get(kFont3)};
    // The pointers refer to fields held by this template, so they must not outlive it or a rebuild
    // of the array.
    std::vector<const FieldLink*> links;
    if (fonts_) {
        links.reserve(fonts_->size());
        for (size_t i = 0; i < fonts_->size(); ++i)
            links.push_back(&fonts_->get(kFont, i, std::size(kFontRows)));
    }
    return links;
}

std::string TemplateTSFF::baseName() const
{
    // TSFFmain gives main, and a name of just TSFF gives an empty string.
    return instanceName.starts_with("TSFF") ? instanceName.substr(4) : instanceName;
}

std::unique_ptr<Template> createTemplateTSFF(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSFF>(instanceName, formatVersion);
}
