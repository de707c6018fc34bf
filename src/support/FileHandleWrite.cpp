// Writing output files under the overwrite policy.
#include "support/FileHandle.h"

#include "support/Messages.h"
#include "support/OutputPolicies.h"
#include "support/PathText.h"
#include "support/Platform.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// A path whose existence cannot be settled counts as present, so it is never overwritten
// without the policy's consent.
bool MayExist(const std::string& path)
{
    const auto native = TextToPath(path);
    if (!native)
        return true;
    std::error_code ec;
    const bool exists = fs::exists(*native, ec);
    return exists || ec;
}

// True when the file system found `path` under another spelling of its name (other letter
// case, or through a link).
bool FoundUnderOtherName(const std::string& path, const std::string& fileName)
{
    const auto native = TextToPath(path);
    if (!native)
        return false;
    std::error_code ec;
    const fs::path canonical = fs::canonical(*native, ec);
    if (ec)
        return false;
    // The canonical path follows links but need not spell the name as it is stored.
    const auto storedName = StoredFileName(canonical);
    return storedName && *storedName != fileName;
}

// Bounds the renames of a name that keeps meeting other spellings of itself.
constexpr int maxCollisionRenames = 16;

// A name beside the target for the bytes being written, not taken by any file: the target's
// name with ".partial" (and a number when that is taken too). None when all are taken.
std::optional<fs::path> PartialFileFor(const fs::path& target)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        fs::path candidate = target;
        candidate += attempt == 0 ? std::string(".partial") : ".partial" + std::to_string(attempt);
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec)
            return candidate;
    }
    return std::nullopt;
}

} // namespace

bool FileHandle::makeUniqueName()
{
    const std::string parent = parentPath();
    const std::string extensionPart = extension_.empty() ? std::string() : "." + extension_;
    for (int n = 1; n <= 99; ++n) {
        const std::string candidateStem = stem_ + std::to_string(n);
        const std::string candidateName = candidateStem + extensionPart;
        const std::string candidatePath = parent.empty() ? candidateName : joinPath(parent, candidateName);
        if (!MayExist(candidatePath)) {
            path_ = candidatePath;
            stem_ = candidateStem;
            fileName_ = candidateName;
            return true;
        }
    }
    return false;
}

int FileHandle::writeFile(ByteView bytes, std::istream& answers)
{
    return writeFile(ByteArray(bytes.begin(), bytes.end()), answers);
}

int FileHandle::writeFile(ByteArray bytes, std::istream& answers)
{
    const std::string requested = path_;
    const auto moveToUniqueName = [&]() {
        if (makeUniqueName())
            return true;
        ReportWarning("Skipping write of " + Quote(requested)
                      + " because no unique file name could be generated.");
        return false;
    };
    // Whether the policy lets the write go on to `path_`, which exists.
    const auto policyAllows = [&]() {
        switch (overwritePolicy()) {
        case OverwritePolicy::Overwrite:
            return true;
        case OverwritePolicy::Unique:
            return moveToUniqueName();
        case OverwritePolicy::Ask: {
            std::cout << "File " << Quote(path_)
                      << " already exists. Overwrite, write with unique name, or skip? (o/u/s): \n";
            std::string answer;
            if (!std::getline(answers, answer))
                answer.clear();
            if (answer == "o")
                return true;
            if (answer == "u")
                return moveToUniqueName();
            std::cout << "File will not be overwritten.\n";
            return false;
        }
        case OverwritePolicy::Skip:
        default:
            ReportAdvisory("Skipping write of " + Quote(path_)
                           + " because a file already exists at that path.");
            return false;
        }
    };

    // Every name met here, a renamed one included, passes the same existence test and policy.
    int renames = 0;
    while (MayExist(path_)) {
        if (!FoundUnderOtherName(path_, fileName_)) {
            if (!policyAllows())
                return writeDeclined;
            break;
        }
        if (renames++ == maxCollisionRenames) {
            ReportWarning("Skipping write of " + Quote(requested)
                          + " because no unique file name could be generated.");
            return writeDeclined;
        }
        const std::string parent = parentPath();
        setFileName(stem_ + "^");
        path_ = parent.empty() ? fileName_ : joinPath(parent, fileName_);
    }

    const auto native = TextToPath(path_);
    // The bytes go to a file of their own beside the target, which then takes the target's
    // place: a write that fails half-way leaves the old file as it was. A target that is not a
    // regular file (a device, say) is written in place.
    std::error_code ec;
    const bool inPlace = native && fs::exists(*native, ec) && !fs::is_regular_file(*native, ec);
    const std::optional<fs::path> partial = native && !inPlace ? PartialFileFor(*native) : std::nullopt;
    const auto failed = [&](const std::string& message) {
        if (output_.is_open())
            output_.close();
        if (partial)
            fs::remove(*partial, ec);
        if (verbosity_ >= 1)
            ReportError(message + path_);
        return writeFailed;
    };
    if (native && (inPlace || partial))
        output_.open(inPlace ? *native : *partial, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!output_.is_open())
        return failed("Failed to open file for writing: ");
    // The file counts as written only once its bytes have left the stream's buffer, the file is
    // closed without error and it stands at the target's path.
    output_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    output_.flush();
    const bool written = output_.good();
    output_.close();
    if (!written || output_.fail())
        return failed("Failed to write to file: ");
    if (partial && !PutFileInPlace(*partial, *native))
        return failed("Failed to write to file: ");
    return writeWritten;
}
