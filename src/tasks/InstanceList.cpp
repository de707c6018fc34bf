#include "tasks/InstanceList.h"

#include "model/GameData.h"
#include "model/Template.h"
#include "support/DescriptorFlags.h"
#include "support/Format.h"
#include "support/Messages.h"
#include "support/Prefetch.h"
#include "support/ValueTexts.h"
#include "tasks/InstanceFilter.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <iostream>
#include <iterator>
#include <locale>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

using IndexSet = std::set<uint32_t>;
using LinkMap = std::map<uint32_t, IndexSet>;

// Calls visit(target) for every link in use among the instance's main fields.
template <typename Visit>
void ForEachLink(const Template& instance, Visit visit)
{
    for (const Field* field : instance.mainFields) {
        if (!field->isLinkSet())
            continue;
        const FieldValueConstRef value = field->valueVariant();
        if (const auto* target = std::get_if<const uint32_t*>(&value))
            visit(**target);
    }
}

// The text of a line after the instance name, made in a buffer of its own, so that a long
// list copies each piece once rather than growing a string piece by piece. The longest line
// (seven numbers of at most 40 characters each and the discrepancy's texts) takes under 450.
class LineTail {
public:
    void put(std::string_view text)
    {
        assert(text.size() <= static_cast<size_t>(std::end(text_) - end_));
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    // The number in decimal digits, grouped from the right as the grouping of a numpunct facet
    // says (each entry the size of one group, the last one repeated; none at 0 or below or at
    // CHAR_MAX), as a stream with that facet would write it.
    void putGrouped(int64_t value, std::string_view grouping, char separator);
    std::string_view text() const { return {text_, static_cast<size_t>(end_ - text_)}; }

private:
    char text_[512];
    char* end_ = text_;
};

void LineTail::putGrouped(int64_t value, std::string_view grouping, char separator)
{
    uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The size of group g from the right; 0: no separator from there on.
    const auto sizeOf = [grouping](size_t g) {
        const char size = g < grouping.size() ? grouping[g] : grouping.empty() ? 0 : grouping.back();
        return size > 0 && size != CHAR_MAX ? static_cast<size_t>(size) : size_t{0};
    };
    // Written from the right: a sign, at most 20 digits and a separator between any two.
    char digits[41];
    char* const end = digits + sizeof digits;
    char* first = end;
    size_t group = 0;
    size_t size = sizeOf(group);
    size_t inGroup = 0;
    do {
        if (size != 0 && inGroup == size) {
            *--first = separator;
            inGroup = 0;
            if (group + 1 < grouping.size())
                size = sizeOf(++group);
        }
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++inGroup;
    } while (magnitude != 0);
    if (value < 0)
        *--first = '-';
    put({first, static_cast<size_t>(end - first)});
}

// Asks the processor for the parts of an instance that the filter and the instance line read.
void PrefetchListed(const Template& instance)
{
    // The texts' objects, not their characters: reading where a text lies would wait for it.
    Prefetch(&instance.tagPath);
    Prefetch(&instance.instanceName);
    Prefetch(&instance.index.value());
    Prefetch(&instance.isPlaceholder);
}

class InstanceLister {
public:
    InstanceLister(const std::string& fileName, const std::vector<std::unique_ptr<Template>>& instances,
                   std::span<const InstanceDescriptor> descriptors, const FilterSettings& filter,
                   const ListSettings& list)
        : fileName_(fileName), instances_(instances), descriptors_(descriptors), filter_(filter), list_(list)
    {
    }

    int run();

private:
    bool selectedByFilter(const Template& instance) const
    {
        // The index is read only for a filter that asks for it, so that a tag filter over a
        // large file touches less of each instance.
        const uint32_t index = filter_.indexGiven ? instance.index.value() : 0;
        return instanceMatchesFilter(instance.instanceName, index, instance.tagPath, filter_);
    }
    // Applies the list options to one selected instance and prints it; false when it is skipped.
    bool printIfShown(Template& instance);
    void printInstanceLine(Template& instance) const;
    // The pass over every instance with the instance filter as its selection.
    int printFilteredPass();
    // A pass over the instances whose index is in the selection, in instance order.
    int printSelectionPass(const IndexSet& selection);
    int printLinkedSections();
    const Template* instanceWithIndex(uint32_t index) const;

    const std::string& fileName_;
    const std::vector<std::unique_ptr<Template>>& instances_;
    std::span<const InstanceDescriptor> descriptors_;
    const FilterSettings& filter_;
    const ListSettings& list_;

    std::optional<SizeTest> sizeTest_;
    // How standard output groups the digits of numbers.
    const std::string grouping_ = std::use_facet<std::numpunct<char>>(std::cout.getloc()).grouping();
    const char separator_ = std::use_facet<std::numpunct<char>>(std::cout.getloc()).thousands_sep();
    LinkMap linkedBy_;
    mutable std::string lineBuffer_;
    // (instance index, position in the instance array), sorted.
    std::vector<std::pair<uint32_t, size_t>> byIndex_;
};

int InstanceLister::run()
{
    if (instances_.size() != descriptors_.size()) {
        ReportError(txt::format("instance array is {} and instance descriptor array is {}.", instances_.size(),
                                descriptors_.size()));
        return 0;
    }
    if (!filter_.sizeExpr.empty()) {
        sizeTest_ = SizeTest::parse(filter_.sizeExpr);
        if (!sizeTest_) {
            ReportError(SizeExpressionError(filter_.sizeExpr));
            return 0;
        }
    }
    if (list_.showOrphans != ShowMode::Yes)
        for (const auto& instance : instances_)
            ForEachLink(*instance, [&](uint32_t target) { linkedBy_[target].insert(instance->index.value()); });

    int count = 0;
    const bool onlyLinked = list_.showLinkers == ShowMode::Only || list_.showLinkees == ShowMode::Only;
    if (!onlyLinked) {
        std::cout << "Printing " << (filter_.filterGiven ? "filtered " : "") << "instance list "
                  << (list_.listFields ? "with field values " : "") << "for " << fileName_ << ".\n";
        count += printFilteredPass();
    }
    if (list_.showLinkers != ShowMode::No || list_.showLinkees != ShowMode::No)
        count += printLinkedSections();
    return count;
}

bool InstanceLister::printIfShown(Template& instance)
{
    auto skippedBy = [](ShowMode mode, bool hasProperty) {
        return (mode == ShowMode::No && hasProperty) || (mode == ShowMode::Only && !hasProperty);
    };
    if (skippedBy(list_.showPlaceholders, instance.isPlaceholder) || skippedBy(list_.showUnnamed, instance.isUnnamed))
        return false;
    if (list_.showOrphans != ShowMode::Yes) {
        const bool orphan = instance.isUnnamed && !linkedBy_.contains(instance.index.value());
        if (skippedBy(list_.showOrphans, orphan))
            return false;
    }
    if (sizeTest_ && !sizeTest_->passes(instance.getFixedSize()))
        return false;
    std::string valueDump;
    const bool valueFiltered = list_.listFields && !filter_.fieldValue.empty();
    if (valueFiltered) {
        valueDump = instance.dumpFields(list_.showFieldOffsets, list_.fieldName, filter_.fieldValue);
        if (valueDump.empty())
            return false;
    }

    printInstanceLine(instance);
    if (list_.listFields && instance.index.value() < descriptors_.size()) {
        if (list_.valueWhole)
            valueDump = instance.dumpFields(list_.showFieldOffsets, "", "");
        else if (!valueFiltered)
            valueDump = instance.dumpFields(list_.showFieldOffsets, list_.fieldName, "");
        std::cout << valueDump << "\n";
    }
    return true;
}

void InstanceLister::printInstanceLine(Template& instance) const
{
    // The line is made whole and written at once; its numbers are grouped as the stream would
    // group them.
    using namespace std::string_view_literals; // texts that need not be measured
    std::ostream& out = std::cout;
    // One buffer for every line: a long list makes no text of its own per line.
    std::string& line = lineBuffer_;
    line.assign(instance.instanceName);
    LineTail tail;
    const auto number = [&](int64_t value) { tail.putGrouped(value, grouping_, separator_); };
    const uint32_t index = instance.index.value();
    tail.put(" (#"sv);
    number(index);
    tail.put(")"sv);
    if (index >= descriptors_.size() || instance.isPlaceholder) {
        line += tail.text();
        const auto to = std::back_inserter(line);
        if (index >= descriptors_.size())
            txt::format_to(to, "\nEncountered index val {} which exceeds instance desc array size of {}.\n", index,
                           descriptors_.size());
        else
            txt::format_to(to, " ({})\n", GetFlagName(&descriptorFlagNames, 2));
        out << line;
        return;
    }
    const int64_t listed = descriptors_[index].dataSize.value();
    const int64_t mainSize = instance.getMainSize();
    const int64_t auxSize = instance.getRawDataSize();
    const int64_t loaded = mainSize + auxSize;
    const int64_t padding = (32 - mainSize % 32) % 32;
    const int64_t expected = listed - padding + auxSize;
    if (loaded != expected && instance.certified) {
        tail.put(" (data discrepancy: "sv);
        number(listed);
        tail.put(" listed instance data size - "sv);
        number(padding);
        tail.put(" post-instance on-disk padding + "sv);
        number(auxSize);
        tail.put(" aux data size = "sv);
        number(expected);
        tail.put(" - "sv);
        number(loaded);
        tail.put(" loaded = "sv);
        number(expected - loaded);
        tail.put(")\n"sv);
    } else {
        tail.put(" (size in memory: "sv);
        number(loaded);
        tail.put(" bytes)\n"sv);
    }
    line += tail.text();
    out << line;
}

int InstanceLister::printFilteredPass()
{
    // The instances lie far apart in memory and each test reads little of one, so the next
    // ones are fetched while this one is tested.
    constexpr size_t kAhead = 16;
    int count = 0;
    for (size_t i = 0; i < instances_.size(); ++i) {
        if (i + kAhead < instances_.size()) {
            PrefetchListed(*instances_[i + kAhead]);
            // An instance's descriptor is usually the one at its own position.
            if (i + kAhead < descriptors_.size())
                Prefetch(&descriptors_[i + kAhead]);
        }
        Template& instance = *instances_[i];
        if (selectedByFilter(instance) && printIfShown(instance))
            ++count;
    }
    return count;
}

int InstanceLister::printSelectionPass(const IndexSet& selection)
{
    // Only the selected instances are visited, so a long chain of small selections stays
    // linear in the number of instances rather than quadratic.
    std::vector<size_t> positions;
    for (uint32_t index : selection) {
        auto it = std::lower_bound(byIndex_.begin(), byIndex_.end(), std::make_pair(index, size_t{0}));
        for (; it != byIndex_.end() && it->first == index; ++it)
            positions.push_back(it->second);
    }
    std::sort(positions.begin(), positions.end());
    int count = 0;
    for (size_t position : positions)
        if (printIfShown(*instances_[position]))
            ++count;
    return count;
}

const Template* InstanceLister::instanceWithIndex(uint32_t index) const
{
    auto it = std::lower_bound(byIndex_.begin(), byIndex_.end(), std::make_pair(index, size_t{0}));
    if (it == byIndex_.end() || it->first != index)
        return nullptr;
    return instances_[it->second].get();
}

int InstanceLister::printLinkedSections()
{
    const bool linkers = list_.showLinkers != ShowMode::No;
    const char* firstText = linkers ? "Printing instances that link to filtered instances "
                                    : "Printing instances linked to by filtered instances ";
    const char* nextText = linkers ? "Printing instances that link to " : "Printing instances linked to by ";

    byIndex_.reserve(instances_.size());
    IndexSet filtered;
    LinkMap links;
    for (size_t position = 0; position < instances_.size(); ++position) {
        const Template& instance = *instances_[position];
        const uint32_t index = instance.index.value();
        byIndex_.emplace_back(index, position);
        if (selectedByFilter(instance))
            filtered.insert(index);
        ForEachLink(instance, [&](uint32_t target) {
            if (linkers)
                links[target].insert(index);
            else
                links[index].insert(target);
        });
    }
    std::sort(byIndex_.begin(), byIndex_.end());

    const bool mainListPrinted = list_.showLinkers != ShowMode::Only && list_.showLinkees != ShowMode::Only;
    if (mainListPrinted)
        std::cout << "\n";
    std::cout << firstText << (list_.listFields ? "with field values " : "") << "for " << fileName_ << ".\n";

    IndexSet related;
    for (uint32_t index : filtered)
        if (auto it = links.find(index); it != links.end())
            for (uint32_t other : it->second)
                if (!filtered.contains(other))
                    related.insert(other);
    IndexSet printed = filtered;
    printed.insert(related.begin(), related.end());
    int count = printSelectionPass(related);

    // Depth-first over the link graph, in the order a recursive walk would take, on an explicit
    // stack: a chain of links as long as the file itself cannot exhaust the call stack.
    struct Frame {
        std::vector<uint32_t> indices;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({std::vector<uint32_t>(related.begin(), related.end())});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.indices.size()) {
            stack.pop_back();
            continue;
        }
        const uint32_t index = frame.indices[frame.next++];
        auto it = links.find(index);
        if (it == links.end())
            continue;
        IndexSet collected;
        for (uint32_t other : it->second)
            if (!printed.contains(other))
                collected.insert(other);
        if (collected.empty())
            continue;
        const Template* source = instanceWithIndex(index);
        std::cout << "\n" << nextText << (source ? source->instanceName : std::string()) << " (#" << index << ").\n";
        printed.insert(collected.begin(), collected.end());
        count += printSelectionPass(collected);
        stack.push_back({std::vector<uint32_t>(collected.begin(), collected.end())}); // invalidates frame
    }
    return count;
}

} // namespace

int ListInstanceRecords(const std::string& fileName, const std::vector<std::unique_ptr<Template>>& instances,
                        std::span<const InstanceDescriptor> descriptors, const FilterSettings& filter,
                        const ListSettings& list)
{
    return InstanceLister(fileName, instances, descriptors, filter, list).run();
}

int listInstances(const GameData& data, const FilterSettings& filter, const ListSettings& list)
{
    return ListInstanceRecords(data.fileName(), data.instances(), data.instanceDescriptors(), filter, list);
}
