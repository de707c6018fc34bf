#include "images/TemplateTSFL.h"

namespace {

constexpr uint32_t charSetLength = 64;

} // namespace

TemplateTSFL::TemplateTSFL(std::string instanceName_, int formatVersion_)
    : Template("TSFL", std::move(instanceName_), formatVersion_),
      truncateChars("truncate chars (unused)", 2, true, true, "", "", charSetLength),
      breakingChars("breaking chars", 3, true, true, "", "", charSetLength),
      wordEndingChars("word ending chars (unused)", 4, true, true, "", "", charSetLength),
      wordNonEndingChars("word non-ending chars (unused)", 5, true, true, "", "", charSetLength),
      wordNonStartingChars("word non-starting chars (unused)", 6, true, true, "", "", charSetLength)
{
    certified = true;
    mainFields.reserve(mainFields.size() + 5);
    for (Field* field : std::initializer_list<Field*>{&truncateChars, &breakingChars, &wordEndingChars,
                                                      &wordNonEndingChars, &wordNonStartingChars})
        mainFields.push_back(field);
}

TemplateTSFL::~TemplateTSFL() = default;

std::unique_ptr<Template> createTemplateTSFL(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTSFL>(instanceName, formatVersion);
}
