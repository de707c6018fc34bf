#include "model/TemplateFieldDump.h"

#include "model/Template.h"
#include "support/Format.h"

bool MatchesFieldNamePattern(std::string_view pattern, std::string_view name)
{
    size_t p = 0;
    size_t n = 0;
    size_t lastDash = std::string_view::npos; // position in the pattern of the last "-" seen
    size_t dashStart = 0;                      // position in the name where it started matching
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '-') {
            lastDash = p++;
            dashStart = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (lastDash != std::string_view::npos) {
            // Let the last "-" absorb one more character and try again after it.
            p = lastDash + 1;
            n = ++dashStart;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '-')
        ++p;
    return p == pattern.size();
}

std::string Template::dumpFields(bool withOffsets, const std::string& namePattern,
                                 const std::string& valueFilter) const
{
    std::string result;
    for (const std::vector<Field*>* list : {&mainFields, &auxFields})
        for (Field* field : *list) {
            int32_t offset = field->currentOffset();
            if (offset < 0)
                break;
            if (!namePattern.empty() && !MatchesFieldNamePattern(namePattern, field->name()))
                continue;
            if (!valueFilter.empty() && !field->matchesFilter(valueFilter))
                continue;
            if (!field->visibleFlag())
                continue;
            if (withOffsets)
                result += txt::format("  {} (0x{:X}): {}\n", field->name(), static_cast<uint32_t>(offset),
                                      field->toString());
            else
                result += txt::format("  {}: {}\n", field->name(), field->toString());
        }
    return result;
}

void Template::populateSample()
{
    if (hasFixedWidthArray())
        buildFixedWidthArray(1);
    if (variableArrayOffset != 0)
        buildVariableWidthArray(1, 0, {});
}
