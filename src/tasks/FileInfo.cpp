// The information report of "--info": what kind of file this is, its size, variant and
// creator, and its header fields.
#include "tasks/FileInfo.h"

#include "model/GameData.h"
#include "support/Messages.h"
#include "support/ValueTexts.h"

#include <array>
#include <iostream>
#include <string_view>

namespace {

// The newest data version this program writes into its own files.
constexpr std::string_view kLatestDataVersion = "2024/07/12";

// Indexed by file kind. Each text but the empty first one ends in a space, because "of" and the
// size follow directly.
constexpr std::array<std::string_view, 6> kKindTexts{
    "", "level data file ", "raw data file ", "separate data file ", "PS2 palette file ", "instance file ",
};

// Indexed by the format version, so the order must match the Variant values.
constexpr std::array<std::string_view, kVariantCount> kVariantTexts{
    "Windows alpha 6 format",
    "PC 1.0 (Windows retail) format",
    "Mac beta 4 format",
    "PC 1.1 (Mac OS retail/demo, Windows demo) format",
    "PlayStation 2 format",
};

// For these kinds the report stops after the size: variant, creator and header fields are not
// printed.
bool IsHeaderlessKind(int32_t kind)
{
    return kind == GameData::kRawData || kind == GameData::kSeparateData || kind == GameData::kPalette;
}

} // namespace

// Builds one sentence piece by piece, so each piece has to bring its own spaces and the branch
// that ends the report also writes the full stop. Every path returns true, including those that
// stop early because something was not recognized.
bool printFileInfo(const GameData& data)
{
    std::ostream& out = std::cout;
    out << "Getting info on file " << data.fileName() << ".\n";

    const int32_t kind = data.fileKind();
    // Below this stage the kind rests on the file suffix alone, so the wording is more careful.
    // With an unknown suffix there is nothing further to tell.
    if (data.loadStage() < GameData::kIdentified) {
        if (kind == GameData::kUnknownKind) {
            out << "This is a file that could not be recognized by its file suffix (" << data.extension() << ").\n";
            return true;
        }
        out << "Judging from the file suffix, this appears to be a";
    } else {
        out << "This is a";
    }

    const int32_t bitness = data.bitness();
    // Completes the "a" already written. An instance file of unknown bitness reads "an instance
    // file", but with a known one the next word is a number, as in "a 32-bit instance file".
    out << (kind == GameData::kInstanceFile && bitness == GameData::kUnknownBitness ? "n " : " ");
    if (bitness == GameData::k32Bit)
        out << "32-bit ";
    else if (bitness == GameData::k64Bit)
        out << "64-bit ";
    // A kind outside the table adds no words instead of reading past its end.
    if (kind >= 0 && kind < static_cast<int32_t>(kKindTexts.size()))
        out << kKindTexts[kind];
    if (IsHeaderlessKind(kind)) {
        if (bitness == GameData::k32Bit)
            out << "(as far as can be ascertained by the file suffix) ";
        else if (bitness == GameData::k64Bit && data.creator() == GameData::kUnknownCreator)
            out << "(but the identifying internal tag could not be found) ";
    }
    // A negative size is raised to 0 first, since the cast to unsigned would turn -1 into an
    // enormous count.
    out << "of " << ByteSizeToText(static_cast<uint64_t>(std::max<int64_t>(data.size(), 0)), kBothUnits, 0, false);
    if (IsHeaderlessKind(kind)) {
        out << ".\n";
        return true;
    }

    const int32_t variant = data.formatVersion();
    // Without a known variant there is no format text to index, so the checksum is shown instead
    // and the report ends.
    if (variant < 0 || variant >= static_cast<int32_t>(kVariantTexts.size())) {
        out << " with an unknown checksum, " << data.totalChecksum.toString() << ".\n";
        return true;
    }
    out << " in " << kVariantTexts[variant];

    switch (data.creator()) {
    case GameData::kBungie: out << ", created by Bungie.\n"; break;
    case GameData::kRockstar: out << ", created by Rockstar.\n"; break;
    case GameData::kOniSplit: out << ", created by OniSplit.\n"; break;
    case GameData::kThisProgram:
        out << ", created by Pellim.\n";
        // The data version is looked at only for the "odat" suffix. The test is for equality, so
        // an older version is called unknown just like a newer one.
        if (data.extension() == "odat") {
            const std::string version = data.highestDataVersion.toString();
            if (version == kLatestDataVersion)
                out << "It uses the latest data version known to Pellim.\n";
            else
                out << "However it uses an unknown data version (" << Quote(version) << ").\n";
        }
        break;
    case GameData::kUnknownCreator:
        out << " with an unknown packing version, " << Quote(data.packingVersion.toString()) << ".\n";
        return true;
    default: out << ".\n"; break;
    }

    // Other kinds end here, with their sentence already closed by the switch above.
    if (kind != GameData::kLevelData && kind != GameData::kInstanceFile)
        return true;
    // The fields are listed only for a header of exactly 64 bytes; with any other size, only the
    // size itself is reported.
    if (data.headerSize.value() != 64) {
        out << "It has an unexpected header size of " << data.headerSize.value() << " bytes.\n";
        return true;
    }
    out << "-File Header-\n";
    for (const Field* field : data.headerFields())
        if (field->visibleFlag())
            out << field->name() << ": " << field->toString() << "\n";
    return true;
}
