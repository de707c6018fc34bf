// The pellim binary run with a cap on its address space and its peak memory measured: levels
// whose instances share their bytes stop loading long before the memory runs out, and a
// command that does run out of memory ends with an error while the batch goes on.
#include "e2e/EndToEndFixture.h"

#include "fixtures/SharedBytesLevels.h"

#include <gtest/gtest.h>

#if defined(__linux__)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
// What the loads may take at their peak.
constexpr uint64_t kPeakTarget = 256 * kMiB;
// The address space the tool runs in: room enough for every load within the target, yet far
// less than the shared levels would take without a bound, so that without one they fail here
// instead of taking gigabytes of the machine.
constexpr uint64_t kAddressSpace = 1024 * kMiB;

// The sanitizers reserve terabytes of address space and take memory of their own.
#if defined(PELLIM_SANITIZE)
constexpr bool kMeasurable = false;
#else
constexpr bool kMeasurable = true;
#endif

struct MeasuredRun {
    ToolRun run;
    uint64_t peakBytes = 0; // the largest resident set the tool had
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

// Runs the tool with the arguments in the folder, with no standard input, its address space
// capped when the build allows it.
MeasuredRun RunCapped(const std::string& folder, const std::vector<std::string>& arguments)
{
    const std::string out = folder + "/.stdout", err = folder + "/.stderr";
    std::vector<std::string> words = {PELLIM_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    MeasuredRun measured;
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const int input = open("/dev/null", O_RDONLY);
        const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errors = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || errors < 0 || chdir(folder.c_str()) != 0)
            _exit(127);
        dup2(input, 0);
        dup2(output, 1);
        dup2(errors, 2);
        if (kMeasurable) {
            const rlimit limit{kAddressSpace, kAddressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return measured;
    measured.run.out = ReadFile(out);
    measured.run.err = ReadFile(err);
    measured.run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measured.peakBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024; // kilobytes on Linux
    return measured;
}

const std::regex kBudgetError("Error: Instance \"[^\"]+\" holds data that, with the data of the instances before it, "
                              "is far more than the file and its companion files hold\\.\n");
const std::string kOutOfMemory = "Error: Out of memory while running this command.\n";

} // namespace

TEST(MemoryEndToEnd, LevelsWhoseInstancesShareTheirBytesStopLoadingWithinTheTarget)
{
    const TempFolder folder;
    for (const SharedBytesLevel& level : WriteSharedBytesLevels(folder.path())) {
        const MeasuredRun measured =
            RunCapped(folder.path(), {"--list", "--source", level.stem + ".dat", "--filter-tag", "TRAM"});
        // The load fails at its instances, which the task then passes over.
        EXPECT_TRUE(std::regex_search(measured.run.err, kBudgetError)) << level.what << "\n" << measured.run.err;
        EXPECT_EQ(measured.run.err.find(kOutOfMemory), std::string::npos) << level.what;
        EXPECT_EQ(measured.run.exitCode, 0) << level.what;
        if (kMeasurable) {
            EXPECT_LE(measured.peakBytes, kPeakTarget) << level.what << ": " << measured.peakBytes / kMiB << " MiB";
        }
    }
}

TEST(MemoryEndToEnd, ACommandThatRunsOutOfMemoryEndsWithAnErrorAndTheBatchGoesOn)
{
    if (!kMeasurable)
        GTEST_SKIP() << "the address space cannot be capped under the sanitizers";
    const EndToEndFiles files;
    // A level whose raw file is far larger than the address space: it cannot be mapped, and
    // reading it whole fails to allocate. The file is sparse, so it takes no room on disk.
    const std::string huge = files.folder() + "/huge";
    std::filesystem::copy_file(files.folder() + "/pc11.dat", huge + ".dat");
    std::filesystem::copy_file(files.folder() + "/pc11.sep", huge + ".sep");
    WriteFixtureFile(huge + ".raw", FixtureBytes{0});
    std::filesystem::resize_file(huge + ".raw", 4 * kAddressSpace);
    files.write("batch.txt", "--list --source huge.dat --filter-tag TXMP\n"
                             "--list --source pc11.dat --filter-tag TXMP\n");

    const MeasuredRun single = RunCapped(files.folder(), {"--list", "--source", "huge.dat", "--filter-tag", "TXMP"});
    EXPECT_TRUE(single.run.err.ends_with(kOutOfMemory)) << single.run.err;
    EXPECT_EQ(single.run.exitCode, 1);

    const MeasuredRun batch = RunCapped(files.folder(), {"--batch", "batch.txt"});
    EXPECT_EQ(batch.run.out, "Opened huge.dat.\n--------------------------------\nOpened pc11.dat.\n"
                             "Printing filtered instance list for pc11.dat.\n"
                             "TXMPbrick (#0) (size in memory: 184 bytes)\nTXMPlater (#1) (placeholder)\n");
    EXPECT_EQ(batch.run.err, kOutOfMemory);
    EXPECT_EQ(batch.run.exitCode, 1);
}

#endif
