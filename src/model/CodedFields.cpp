/*
 * Turns coded numbers into text and tests them against filter texts, by way of the value and name
 * maps that each field points to. Both maps share their ids: a name leads to an id, and the id
 * leads to the bits or code to compare. Flag filters are split into terms that must all hold,
 * while type filters compare the name found for the value. The template bodies are defined here,
 * so the instantiations at the end decide which number widths can be linked.
 */
#include "model/CodedFields.h"

#include "model/FieldFilter.h"
#include "support/Messages.h"
#include "support/ValueTexts.h"

#include <optional>
#include <set>
#include <vector>

namespace {
// The name is a view into the filter text, so a term must not outlive that text.
struct FlagTerm {
    std::string_view name;
    bool wantSet;
};

// The prefix that begins a term at the start of the text, if one does.
std::optional<FlagTerm> TermPrefix(std::string_view text, size_t& prefixLength)
{
    if (text.starts_with("has no:")) {
        prefixLength = 7;
        return FlagTerm{{}, false};
    }
    if (text.starts_with("has:")) {
        prefixLength = 4;
        return FlagTerm{{}, true};
    }
    return std::nullopt;
}

// Names may hold spaces, so a term ends only at a space that directly begins another term.
std::vector<FlagTerm> SplitFlagTerms(std::string_view filter)
{
    // For "has:a b has no:c" the space at index 5 is followed by "b", which begins no term, so it
    // belongs to the name. The space at index 7 is followed by "has no:", so the first name is "a
    // b" and the scan goes on at index 8 with "c". Text that does not start with a prefix gives no
    // terms.
    std::vector<FlagTerm> terms;
    size_t pos = 0;
    while (pos <= filter.size()) {
        size_t prefixLength = 0;
        auto term = TermPrefix(filter.substr(pos), prefixLength);
        if (!term)
            break;
        size_t nameStart = pos + prefixLength;
        size_t end = std::string_view::npos;
        for (size_t i = nameStart; i < filter.size(); ++i) {
            size_t unused = 0;
            if (filter[i] == ' ' && TermPrefix(filter.substr(i + 1), unused)) {
                end = i;
                break;
            }
        }
        term->name = filter.substr(nameStart, end == std::string_view::npos ? end : end - nameStart);
        terms.push_back(*term);
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return terms;
}

std::optional<int32_t> FindIdByName(const IdNameMap& names, std::string_view name)
{
    for (const auto& [id, text] : names)
        if (text == name)
            return id;
    return std::nullopt;
}

bool MatchesFlagFilter(const IdValueMap* values, const IdNameMap* names, uint32_t value,
                       std::string_view filter, std::string_view fieldName,
                       std::set<std::string, std::less<>>& warnedNames)
{
    // Settled before the maps are looked at, so a zero value matches even when they are null. For
    // any other value "has none" splits into no terms and fails below.
    if (filter == "has none" && value == 0)
        return true;
    if (!values || !names)
        return false;
    std::vector<FlagTerm> terms = SplitFlagTerms(filter);
    // Without this check a filter with no terms would pass the loop and match everything.
    if (terms.empty())
        return false;
    for (const FlagTerm& term : terms) {
        auto id = FindIdByName(*names, term.name);
        // An unknown name fails the filter for both kinds of term, "has no:" included. The set's
        // insertion succeeds just the first time, which limits the warning to one per name.
        if (!id) {
            if (warnedNames.emplace(term.name).second)
                ReportWarning(Quote(term.name) + " is not a valid flag name for field " + Quote(fieldName)
                              + ". Use the --flags command to learn what flags are available.");
            return false;
        }
        auto mask = values->find(*id);
        if (mask == values->end())
            return false;
        // One shared bit is enough to count as set: value 0x2 against mask 0x6 gives 0x2, so
        // "has:" holds and "has no:" fails.
        if (((value & mask->second) != 0) != term.wantSet)
            return false;
    }
    return true;
}
}

template <typename T>
std::string FieldFlagSet<T>::toString() const
{
    return FlagSetToText(this->valueMap(), this->nameMap(), this->value());
}

template <typename T>
bool FieldFlagSet<T>::matchesFilter(std::string_view filter) const
{
    // One set per class: each name is warned about once for the whole run.
    static std::set<std::string, std::less<>> warnedNames;
    if (classifyFilterValue(filter) != FilterClass::Flags)
        return false;
    return MatchesFlagFilter(this->valueMap(), this->nameMap(), this->value(), filter, this->name(),
                             warnedNames);
}

template <typename T>
bool FieldFlagSet<T>::testFlag(int32_t id) const
{
    return TestFlag(this->valueMap(), this->value(), id);
}

template <typename T>
std::string FieldTypeCode<T>::toString() const
{
    return GetTypeName(this->nameMap(), typeId());
}

template <typename T>
int32_t FieldTypeCode<T>::typeId() const
{
    return FindFlagByBit(this->valueMap(), this->value());
}

template <typename T>
bool FieldTypeCode<T>::matchesFilter(std::string_view filter) const
{
    switch (classifyFilterValue(filter)) {
    case FilterClass::Number:
        return MatchesPlainNumber(this->value(), filter);
    case FilterClass::Type:
        // The offsets are the prefix lengths, 5 for "type:" and 9 for "type not:". The second is
        // not tested, so classifyFilterValue must give Type for these two prefixes alone.
        if (filter.starts_with("type:"))
            return toString() == filter.substr(5);
        return toString() != filter.substr(9); // "type not:"
    case FilterClass::Text:
        return toString() == filter;
    default:
        return false;
    }
}

// A field of another width needs its own line here, because other source files cannot see the
// bodies to instantiate them.
template class FieldFlagSet<uint16_t>;
template class FieldFlagSet<uint32_t>;
template class FieldTypeCode<uint8_t>;
template class FieldTypeCode<uint16_t>;
template class FieldTypeCode<uint32_t>;
