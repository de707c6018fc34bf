/*
 * Cuts one fuzz input into parts, turns the parts into files, arguments or filter texts, and runs
 * the program's own code over them. The loader, command line and listing harnesses write under a
 * folder that the caller passes in and may reuse for the next input, so a part that is absent has
 * its file removed rather than left over from the run before. The filter harness works in memory
 * only. Most results of the calls are dropped, because the point is to execute the code on odd
 * input, not to compare answers.
 */
#include "fuzz/FuzzHarness.h"

#include "cli/Arguments.h"
#include "cli/CommandChain.h"
#include "cli/OptionParsers.h"
#include "cli/PathAliases.h"
#include "cli/RunTask.h"
#include "fixtures/FixtureWriter.h"
#include "model/FieldFilter.h"
#include "model/Fields.h"
#include "model/GameData.h"
#include "model/Template.h"
#include "support/DashPattern.h"
#include "support/DescriptorFlags.h"
#include "support/FileHandle.h"
#include "support/IdMaps.h"
#include "support/PathText.h"
#include "tasks/GameDataManager.h"
#include "tasks/InstanceExport.h"
#include "tasks/InstanceFilter.h"
#include "tasks/PS2DiscFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

// The first byte is dropped as the selector, so an input of one byte gives one empty part, while
// an empty input gives none. The returned views point into the caller's bytes, which must outlive
// them.
std::vector<std::string_view> SplitParts(std::string_view input, size_t maxParts)
{
    std::vector<std::string_view> parts;
    if (input.empty() || maxParts == 0)
        return parts;
    input.remove_prefix(1);
    // Stops one short of maxParts so that the remainder becomes the last part uncut. With maxParts
    // 2, the text "a", "b" and "c" joined by separators gives "a" and then "b" and "c" with the
    // separator still between them.
    while (parts.size() + 1 < maxParts) {
        const size_t at = input.find(kPartSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(input);
    return parts;
}

// SplitParts undoes this when no part contains the separator and maxParts is at least the number
// of parts. An empty list is the exception: it gives the selector alone, which splits back into
// one empty part.
FuzzBytes JoinParts(uint8_t selector, const std::vector<std::string_view>& parts)
{
    FuzzBytes out{selector};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.insert(out.end(), kPartSeparator.begin(), kPartSeparator.end());
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

FuzzFolder::FuzzFolder()
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::random_device random;
    // create_directory returns false for a name that already exists, so a folder of another
    // process is not taken over; another random number is tried instead. If all hundred attempts
    // fail, path_ stays empty.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("pellim-fuzz-" + std::to_string(random()));
        if (fs::create_directory(candidate, ec)) {
            path_ = PathToDisplayText(candidate);
            return;
        }
    }
}

FuzzFolder::~FuzzFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor. The
    // empty path left by a failed constructor is skipped, so nothing is removed for it.
    std::error_code ec;
    if (const auto native = TextToPath(path_); native && !path_.empty())
        fs::remove_all(*native, ec);
}

namespace {

// Writes the part as the file, or removes the file when the part is absent.
void PlaceFile(const std::string& path, const std::optional<std::string_view>& bytes)
{
    const auto native = TextToPath(path);
    if (!native)
        return;
    std::error_code ec;
    // No value and an empty value differ: the first deletes what an earlier input left under this
    // name, the second goes on to write a file of zero bytes.
    if (!bytes) {
        fs::remove(*native, ec);
        return;
    }
    // Some names contain sub-folders, such as "ps2/SOUNDS/LEVEL1/SOUND.DAT", and the stream would
    // not create them by itself.
    fs::create_directories(native->parent_path(), ec);
    std::ofstream out(*native, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
}

// Keeps a part that was not given (no value) apart from one that was given but is empty, which
// PlaceFile relies on.
std::optional<std::string_view> PartAt(const std::vector<std::string_view>& parts, size_t i)
{
    if (i < parts.size())
        return parts[i];
    return std::nullopt;
}

}

// The order is part of the input format: part i becomes the file at index i, and LoadAndDump opens
// the first name. Changing the order changes what existing inputs mean. Count is not a kind and
// gives an empty list.
std::vector<std::string> loaderFileNames(LoaderKind kind)
{
    switch (kind) {
    case LoaderKind::Level: return {"level.dat", "level.raw", "level.sep"};
    case LoaderKind::Level64: return {"level.odat", "level.oraw", "level.osep"};
    case LoaderKind::Oni: return {"single.oni"};
    case LoaderKind::Onix: return {"single.onix"};
    case LoaderKind::Ogr: return {"single.ogr"};
    case LoaderKind::RawAlone: return {"alone.raw"};
    case LoaderKind::SepAlone: return {"alone.sep"};
    case LoaderKind::PalAlone: return {"alone.pal"};
    case LoaderKind::PS2Level:
        return {"ps2/1", "ps2/2", "ps2/3", "ps2/4", "ps2/SOUNDS/LEVEL1/SOUND.DAT", "ps2/SOUNDS/LEVEL1/SOUND.RAW",
                "ps2/SOUNDS/LEVEL1/SOUND.SEP"};
    case LoaderKind::Count: break;
    }
    return {};
}

void PlaceLoaderFile(const std::string& folder, LoaderKind kind, size_t index, std::optional<std::string_view> bytes)
{
    const std::vector<std::string> names = loaderFileNames(kind);
    if (index < names.size())
        PlaceFile(folder + "/" + names[index], bytes);
}

namespace {

// The list options that one byte chooses: which linked instances and which kinds of instance
// to show, in the combinations the command line accepts.
void ChooseListModes(uint8_t choice, ListSettings& list)
{
    // One byte encodes 7 x 3 x 3 = 63 combinations, and from 63 on they repeat. For example 40
    // gives 40 % 7 = 5, orphans No; 40 / 7 % 3 = 2, placeholders Only; and 40 / 21 % 3 = 1,
    // unnamed No.
    constexpr ShowMode modes[] = {ShowMode::Yes, ShowMode::No, ShowMode::Only};
    switch (choice % 7) {
    case 0: break;
    case 1: list.showLinkers = ShowMode::Yes; break;
    case 2: list.showLinkers = ShowMode::Only; break;
    case 3: list.showLinkees = ShowMode::Yes; break;
    case 4: list.showLinkees = ShowMode::Only; break;
    case 5: list.showOrphans = ShowMode::No; break;
    case 6: list.showOrphans = ShowMode::Only; break;
    }
    list.showPlaceholders = modes[choice / 7 % 3];
    list.showUnnamed = modes[choice / 21 % 3];
}

// Takes the line off the front of the caller's view, so successive calls walk through the text.
// The last line needs no newline, and once the text is used up each further call gives an empty
// line.
std::string_view NextLine(std::string_view& text)
{
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    return line;
}

} // namespace

LoadResult LoadAndDump(const std::string& folder, LoaderKind kind, std::string_view listOptions)
{
    constexpr size_t kMostDescriptorsPrinted = 3000;
    constexpr size_t kMostFieldsPrinted = 100000;
    if (kind == LoaderKind::PS2Level) {
        // The disc folder's listing names the numbered files; the level's sounds lie beside it.
        const std::string listing = "PS2 disc\n" + IndexDirLine('f', "level1_Final", "dat") + "\n"
                                    + IndexDirLine('f', "level1_Final", "raw") + "\n"
                                    + IndexDirLine('f', "level1_Final", "sep") + "\n"
                                    + IndexDirLine('f', "level1_palette", "pal") + "\n";
        PlaceFile(folder + "/ps2/INDEX.DIR", std::string_view(listing));
    }

    FilterSettings filter;
    filter.filterGiven = true;
    filter.name = "-";
    ListSettings list;
    list.listFields = true;
    list.showFieldOffsets = true;
    // With no options the filter texts stay at their defaults; otherwise the first byte picks the
    // modes and the rest is read as lines.
    if (listOptions.empty()) {
        list.showLinkers = ShowMode::Yes;
    } else {
        ChooseListModes(static_cast<uint8_t>(listOptions[0]), list);
        listOptions.remove_prefix(1);
        // These four calls consume the text in turn, so their order fixes which line means what.
        // Lines that are missing leave their setting empty.
        list.fieldName = NextLine(listOptions);
        filter.fieldValue = NextLine(listOptions);
        filter.sizeExpr = NextLine(listOptions);
        filter.tag = NextLine(listOptions);
    }

    GameDataManager manager(kNoInlineImages, 1);
    manager.openFile(folder + "/" + loaderFileNames(kind).front(), 9);
    // A reference into the manager, which therefore has to live until the stage is read at the
    // end.
    const GameData& data = *manager.files().front();
    // Printing is the same loop for a thousand instances as for the hundred thousand a tiny file
    // may claim (a descriptor stride of 0 repeats one entry), and for a few fields as for the
    // hundreds of thousands of an array at its cap; such files are loaded but not printed, so
    // that they do not slow the fuzzing to a crawl.
    size_t fields = 0;
    for (const auto& instance : data.instances())
        fields += instance->mainFields.size() + instance->auxFields.size();
    // The three descriptor counts are added together: 1500 + 1000 + 500 = 3000 is still printed,
    // one more is not. The fields of all instances have their own limit, and both must hold.
    const bool printed = data.instanceDescriptors().size() + data.nameDescriptors().size()
                                 + data.templateDescriptors().size()
                             <= kMostDescriptorsPrinted
                         && fields <= kMostFieldsPrinted;
    if (printed) {
        for (TaskId task : {TaskId::List, TaskId::Info, TaskId::RawTables, TaskId::TemplateList})
            manager.performTask("", "", task, filter, list);
        // The ".onix" files of the first instances, built in memory only; the export changes the
        // templates, so it comes last.
        constexpr size_t kMostInstancesExported = 8;
        GameData& exported = *manager.files().front();
        const auto& instances = exported.instances();
        // The limit counts positions, not exports: a placeholder among the first eight instances
        // is skipped but still uses up its place.
        for (size_t i = 0; i < instances.size() && i < kMostInstancesExported; ++i)
            if (!instances[i]->isPlaceholder)
                BuildInstanceFile(exported, static_cast<uint32_t>(i));
    }
    // The stage is returned even when nothing was printed, so a caller can tell how far the
    // loading came.
    return {data.loadStage(), printed};
}

LoadResult RunLoaderInput(const std::string& folder, std::string_view input)
{
    if (input.empty())
        return {};
    // The cast to an unsigned byte comes first because char may be signed, and a negative
    // remainder would be no valid kind. A selector of 13 gives 13 % 9 = 4, Ogr.
    const auto kind = static_cast<LoaderKind>(static_cast<uint8_t>(input[0]) % static_cast<uint8_t>(LoaderKind::Count));
    const size_t fileCount = loaderFileNames(kind).size();
    // One part more than there are files leaves room for the list options. For Level that is three
    // files and a fourth part, which keeps any further separators.
    const std::vector<std::string_view> parts = SplitParts(input, fileCount + 1);
    // Runs over every file of the kind, not just the parts present, so that a companion file from
    // an earlier input is removed.
    for (size_t i = 0; i < fileCount; ++i)
        PlaceLoaderFile(folder, kind, i, PartAt(parts, i));
    // Missing and empty options are treated alike here, unlike missing and empty files.
    return LoadAndDump(folder, kind, PartAt(parts, fileCount).value_or(""));
}

namespace {

std::string Substitute(std::string argument, const std::string& folder)
{
    const std::array<std::pair<std::string_view, std::string>, 3> tokens{{
        {"%A", folder + "/aliases.txt"}, {"%B", folder + "/batch.txt"}, {"%D", folder}}};
    // The search goes on behind the inserted path. Starting again at the same place could find the
    // token inside the path itself and never end.
    for (const auto& [token, path] : tokens)
        for (size_t at = argument.find(token); at != std::string::npos; at = argument.find(token, at + path.size()))
            argument.replace(at, token.size(), path);
    return argument;
}

} // namespace

int RunCommandLineInput(const std::string& folder, std::string_view input)
{
    // A disc folder and a GameDataFolder for path tokens to expand into.
    std::error_code ec;
    // The fixed disc and data folders are written once per folder and then reused; only the alias
    // and batch files change with each input.
    if (!fs::exists(folder + "/disc/INDEX.DIR", ec)) {
        const std::string listing = "PS2 disc\n" + IndexDirLine('f', "level1_Final", "dat") + "\n"
                                    + IndexDirLine('d', "SUB", "") + "\n";
        PlaceFile(folder + "/disc/INDEX.DIR", std::string_view(listing));
        PlaceFile(folder + "/disc/1", std::string_view("level"));
        const std::string sub = "sub\n" + IndexDirLine('f', "level2_Final", "dat") + "\n";
        PlaceFile(folder + "/disc/2/INDEX.DIR", std::string_view(sub));
        PlaceFile(folder + "/GameDataFolder/level1_Final.dat", std::string_view("level"));
    }
    const std::vector<std::string_view> parts = SplitParts(input, 3);
    PlaceFile(folder + "/aliases.txt", PartAt(parts, 1));
    PlaceFile(folder + "/batch.txt", PartAt(parts, 2));

    // The program name takes the first place, as in a real argument vector, and is there even when
    // the input gives no arguments.
    std::vector<std::string> arguments{"pellim"};
    if (!parts.empty()) {
        std::string_view rest = parts[0];
        // Each NUL ends one argument and the text after the last NUL is one more, so "a", NUL, "b"
        // gives two, a trailing NUL adds an empty one, and an empty part gives a single empty
        // argument.
        while (true) {
            const size_t nul = rest.find('\0');
            arguments.push_back(Substitute(std::string(rest.substr(0, nul)), folder));
            if (nul == std::string_view::npos)
                break;
            rest.remove_prefix(nul + 1);
        }
    }

    FrontEndState state;
    if (!collectArguments(state, arguments))
        return 1;
    loadPathAliases(state);
    // Every step but the last, which would run the task and may write files.
    CommandCallbacks callbacks = buildCommandCallbacks(state);
    // Must come before either run mode below, since both the single command and the batch loop use
    // this same list.
    callbacks.pop_back();
    if (state.runMode == RunMode::Single)
        return runCommand(callbacks) == CommandOutcome::Done ? 0 : 1;
    if (state.runMode == RunMode::Batch)
        return RunBatch(state, callbacks);
    // Reached when the collected arguments chose neither a single command nor a batch; it reports
    // the same code as a failure.
    return 1;
}

void RunListingInput(const std::string& folder, std::string_view input)
{
    const std::vector<std::string_view> parts = SplitParts(input, 3);
    const std::string disc = folder + "/disc";
    PlaceFile(disc + "/INDEX.DIR", PartAt(parts, 0));
    // When this part is absent only the listing is removed; a sub-folder "1" made for an earlier
    // input stays, now without a listing.
    PlaceFile(disc + "/1/INDEX.DIR", PartAt(parts, 1));
    PlaceFile(disc + "/2", std::string_view("numbered file"));

    PS2DiscFolder::buildPS2FileMap(disc);
    // The numbers 0 to 3 are looked up whatever the listing holds, so that numbers without an
    // entry are tried as well.
    for (uint64_t k = 0; k < 4; ++k)
        PS2DiscFolder::lookUpPS2FileName(disc, k);
    PS2DiscFolder::lookUpPS2FileName(disc + "/1", 1);
    PS2DiscFolder::isPS2Folder(disc);
    PS2DiscFolder::listPS2LevelFiles(disc);
    // The default "1" applies only when the third part is absent; a part that is present but empty
    // is passed on as an empty level text.
    PS2DiscFolder::findPS2LevelFile(disc, PartAt(parts, 2).value_or("1"));
    PS2DiscFolder::findSoundsFolder(disc + "/1");
    if (!parts.empty()) {
        std::string_view text = parts[0];
        // Feeds each line straight to the line parser, whatever the folder functions above made of
        // the listing. An empty line in the middle is passed on, but a newline at the very end
        // adds no further line.
        while (!text.empty()) {
            const size_t newline = text.find('\n');
            PS2DiscFolder::parseListingLine(text.substr(0, newline));
            if (newline == std::string_view::npos)
                break;
            text.remove_prefix(newline + 1);
        }
    }
}

namespace {

// A small table for the type code fields below. The rows must be defined before the two maps built
// from them, and the maps are at namespace scope because the fields are given their addresses.
const IdRow kTypeRows[] = {{0, 0, "none"}, {1, 1, "one"}, {2, 7, "seven"}, {3, 0xFFFF, "all"}};
const IdValueMap kTypeValues = MakeIdValueMap(kTypeRows);
const IdNameMap kTypeNames = MakeIdNameMap(kTypeRows);

// Bytes beyond the end count as zero, so any length works, even none. Copying through memcpy
// avoids alignment trouble and uses the machine's byte order: on a little-endian one the bytes 01
// 02 read as uint32_t give 0x0201, or 513.
template <typename T>
T NumberFrom(std::string_view bytes, size_t at)
{
    std::array<uint8_t, sizeof(T)> raw{};
    for (size_t i = 0; i < sizeof(T) && at + i < bytes.size(); ++i)
        raw[i] = static_cast<uint8_t>(bytes[at + i]);
    T value;
    std::memcpy(&value, raw.data(), sizeof(T));
    return value;
}

void RunValueFilter(std::string_view filter, std::string_view valueBytes)
{
    const ByteArray blob(valueBytes.begin(), valueBytes.end());
    // All the numbers start at byte 0 and so overlap: 01 02 00 00 gives 513 for both u32 and u16
    // on a little-endian machine, and 1 for u8.
    const auto u32 = NumberFrom<uint32_t>(valueBytes, 0);
    const auto u16 = NumberFrom<uint16_t>(valueBytes, 0);
    const auto u8 = NumberFrom<uint8_t>(valueBytes, 0);
    FieldLink link{"link", 0, Visibility::Shown, Export::Value, u32, 0, 0};
    // Resolved before any matching, so that the link has a target text, such as "target 513", for
    // the filter to meet.
    link.resolveLink([](uint32_t index) { return "target " + std::to_string(index); });
    // Filled inside a lambda that is called at once, because an initializer list cannot hold
    // unique_ptr elements, which can only be moved; this way the finished list can still be const.
    const std::vector<std::unique_ptr<Field>> fields = [&] {
        std::vector<std::unique_ptr<Field>> f;
        f.push_back(std::make_unique<FieldU8>("u8", 0, Visibility::Shown, Export::Value, u8, 0));
        f.push_back(
            std::make_unique<FieldS16>("s16", 0, Visibility::Shown, Export::Value, static_cast<int16_t>(u16), 0));
        f.push_back(std::make_unique<FieldU16>("u16", 0, Visibility::Shown, Export::Value, u16, 0));
        f.push_back(
            std::make_unique<FieldS32>("s32", 0, Visibility::Shown, Export::Value, static_cast<int32_t>(u32), 0));
        f.push_back(std::make_unique<FieldU32>("u32", 0, Visibility::Shown, Export::Value, u32, 0));
        f.push_back(std::make_unique<FieldF32>("f32", 0, Visibility::Shown, Export::Value,
                                               NumberFrom<float>(valueBytes, 0), 0.0f));
        f.push_back(std::make_unique<FieldBool>("bool", 0, Visibility::Shown, Export::Value, u8, 0));
        f.push_back(std::make_unique<FieldChecksum>("checksum", 0, Visibility::Shown, Export::Value,
                                                    NumberFrom<uint64_t>(valueBytes, 0), 0));
        f.push_back(std::make_unique<FieldOffset>("offset", 0, Visibility::Shown, Export::Value, u32, 0));
        f.push_back(std::make_unique<FieldSize16>("size16", 0, Visibility::Shown, Export::Value, u16, 0));
        f.push_back(std::make_unique<FieldSize32>("size32", 0, Visibility::Shown, Export::Value, u32, 0));
        f.push_back(std::make_unique<FieldFlagSet16>("flags16", 0, Visibility::Shown, Export::Value, u16, 0,
                                                     &descriptorFlagBits, &descriptorFlagNames));
        f.push_back(std::make_unique<FieldFlagSet32>("flags32", 0, Visibility::Shown, Export::Value, u32, 0,
                                                     &descriptorFlagBits, &descriptorFlagNames));
        f.push_back(std::make_unique<FieldTypeCode8>("type8", 0, Visibility::Shown, Export::Value, u8, 0, &kTypeValues,
                                                     &kTypeNames));
        f.push_back(std::make_unique<FieldTypeCode16>("type16", 0, Visibility::Shown, Export::Value, u16, 0,
                                                      &kTypeValues, &kTypeNames));
        f.push_back(std::make_unique<FieldTypeCode32>("type32", 0, Visibility::Shown, Export::Value, u32, 0,
                                                      &kTypeValues, &kTypeNames));
        f.push_back(std::make_unique<FieldString>("string", 0, Visibility::Shown, Export::Value,
                                                  std::string(valueBytes), std::string(), 16));
        f.push_back(std::make_unique<FieldDataBlob>("blob", 0, Visibility::Shown, Export::Value, blob, ByteArray(), 0));
        f.push_back(std::make_unique<FieldTag>("tag", 0, Visibility::Shown, Export::Value, u32, 0, false));
        f.push_back(std::make_unique<FieldTag>("memory tag", 0, Visibility::Shown, Export::Value, u32, 0, true));
        f.push_back(std::make_unique<FieldDate24>("date24", 0, Visibility::Shown, Export::Value, u32, 0));
        f.push_back(std::make_unique<FieldDate32>("date32", 0, Visibility::Shown, Export::Value, u32, 0));
        return f;
    }();

    // The helper functions get the raw filter first, without a field around them, so that texts a
    // field might not pass on are tried too.
    classifyFilterValue(filter);
    double number = 0;
    parseFilterNumber(filter, number);
    MatchesPlainNumber(NumberFrom<uint64_t>(valueBytes, 0), filter);
    matchNumericFilter(valueBytes, filter);
    // Each field is tried in two ways: its printed text goes through the numeric filter, then the
    // field applies its own matching to the same filter.
    for (const auto& field : fields) {
        matchNumericFilter(field->toString(), filter);
        field->matchesFilter(filter);
    }
    link.toString();
    link.matchesFilter(filter);
}

}

void RunFilterTextInput(std::string_view input)
{
    // Guards the read of the selector below. For any other input SplitParts gives at least one
    // part, so parts[0] exists.
    if (input.empty())
        return;
    const std::vector<std::string_view> parts = SplitParts(input, 2);
    const std::string_view text = parts[0];
    const std::string_view second = parts.size() > 1 ? parts[1] : std::string_view();
    switch (static_cast<uint8_t>(input[0]) % 4) {
    case 0:
        RunValueFilter(text, second);
        break;
    case 1: {
        // A fresh state for each input, so that no option carries over from one to the next.
        FrontEndState state;
        state.arguments = {"--filter-index", std::string(text)};
        parseFilterOptions(state);
        break;
    }
    case 2:
        parseSizeValue(text);
        // Only a text that parses gives a test to run. It is tried with zero, a middling size and
        // the largest 64-bit value, to reach both ends of the range.
        if (const auto test = SizeTest::parse(text))
            for (uint64_t size : {uint64_t{0}, uint64_t{256}, ~uint64_t{0}})
                test->passes(size);
        break;
    case 3: {
        // Both orders are tried, so each part serves once as the pattern and once as the name.
        MatchesDashPattern(text, second);
        MatchesDashPattern(second, text);
        FilterSettings filter;
        filter.filterGiven = true;
        filter.name = std::string(text);
        filter.tag = std::string(text.substr(0, 14));
        // The two flags are set opposite to each other: the first pass ignores case with partial
        // off, the second has partial on and respects case. They are never both on or both off.
        for (bool partial : {false, true}) {
            filter.partial = partial;
            filter.caseInsensitive = !partial;
            instanceMatchesFilter(second, 0, second, filter);
        }
        break;
    }
    }
}
