// Mapping a whole file read-only, and the ordinary read that takes over where no mapping can be
// made, as the companion pools of a level are loaded.
#include "support/FileHandle.h"
#include "support/Platform.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

std::vector<uint8_t> Counting(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

std::filesystem::path Native(const std::string& path)
{
    return TextToPath(path).value_or(std::filesystem::path());
}

} // namespace

TEST(MappedFile, MapsAWholeRegularFileAndGivesItBack)
{
    TempFolder folder;
    const auto bytes = Counting(5000);
    MappedFile mapping(Native(folder.write("pool.raw", bytes)));
    ASSERT_TRUE(mapping.isMapped());
    EXPECT_TRUE(std::ranges::equal(mapping.bytes(), bytes));

    // A move hands the mapping over; the source is left empty.
    MappedFile moved(std::move(mapping));
    EXPECT_FALSE(mapping.isMapped());
    EXPECT_TRUE(mapping.bytes().empty());
    ASSERT_TRUE(moved.isMapped());
    EXPECT_TRUE(std::ranges::equal(moved.bytes(), bytes));

    moved.release();
    EXPECT_FALSE(moved.isMapped());
    EXPECT_TRUE(moved.bytes().empty());
}

TEST(MappedFile, MapsNothingButANonEmptyFile)
{
    TempFolder folder;
    folder.write("empty.raw", std::string_view());
    for (const std::string name : {"empty.raw", "missing.raw", ""}) {
        const MappedFile mapping(Native(name.empty() ? folder.path() : folder.file(name)));
        EXPECT_FALSE(mapping.isMapped()) << name;
        EXPECT_TRUE(mapping.bytes().empty()) << name;
    }
}

TEST(FileHandleMapAll, MapsTheFileOrReadsItWhenTheMappingDoesNotMatch)
{
    TempFolder folder;
    const auto bytes = Counting(100);
    const std::string path = folder.write("pool.raw", bytes);

    FileHandle mapped(path, 1, 1);
    auto pool = mapped.mapAll();
    ASSERT_TRUE(pool);
    EXPECT_EQ(*pool, bytes);
    pool->clear();
    EXPECT_TRUE(pool->empty());

    // A file that grew after it was tested no longer matches its mapping; the ordinary read
    // gives the bytes of the tested size.
    FileHandle grown(path, 1, 1);
    {
        std::ofstream out(Native(path), std::ios::binary | std::ios::app);
        out.write("more", 4);
    }
    pool = grown.mapAll();
    ASSERT_TRUE(pool);
    EXPECT_FALSE(pool->isMapped());
    EXPECT_EQ(*pool, bytes);

    FileHandle empty(folder.write("empty.raw", std::string_view()), 1, 0);
    EXPECT_FALSE(empty.mapAll());
}

TEST(MappedFile, AFileCutShortWhileMappedReadsZerosWhereItLostBytes)
{
    TempFolder folder;
    const auto bytes = Counting(3 * 65536);
    const std::string path = folder.write("pool.raw", bytes);
    ReadOnlyFile file(Native(path));
    MappedFile mapping = file.map();
    ASSERT_TRUE(mapping.isMapped());
    std::error_code ec;
    std::filesystem::resize_file(Native(path), 65536 + 10, ec);
#ifdef _WIN32
    // A mapped file cannot be cut shorter there: nothing is lost.
    EXPECT_TRUE(ec);
    EXPECT_TRUE(std::ranges::equal(mapping.bytes(), bytes));
    EXPECT_FALSE(mapping.lostBytes());
#else
    ASSERT_FALSE(ec);
    EXPECT_FALSE(mapping.lostBytes());
    // The first bytes are still there; the lost part reads as zeros instead of ending the run.
    const std::span<const uint8_t> view = mapping.bytes();
    EXPECT_EQ(view[1000], bytes[1000]);
    EXPECT_EQ(view[2 * 65536 + 5], 0);
    EXPECT_TRUE(mapping.lostBytes());
    EXPECT_EQ(view[3 * 65536 - 1], 0);
    EXPECT_FALSE(file.unchanged());
    mapping.release();
    EXPECT_FALSE(mapping.lostBytes());
#endif
}

TEST(ReadOnlyFile, ReadsAgainWhatItOpenedAndNoticesAChange)
{
    TempFolder folder;
    const auto bytes = Counting(100);
    const std::string path = folder.write("pool.raw", bytes);
    std::error_code ec;
    std::filesystem::last_write_time(Native(path), std::filesystem::last_write_time(Native(path)) - std::chrono::hours(1),
                                     ec);
    ReadOnlyFile file(Native(path));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 100u);
    EXPECT_TRUE(file.unchanged());
    std::vector<uint8_t> read(10);
    ASSERT_TRUE(file.readAt(90, read));
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 90));
    // Past the end there is nothing to read.
    EXPECT_FALSE(file.readAt(95, read));
    {
        std::fstream out(Native(path), std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(3);
        out.write("x", 1);
    }
    EXPECT_FALSE(file.unchanged());

    EXPECT_FALSE(ReadOnlyFile(Native(folder.file("missing.raw"))).isOpen());
    EXPECT_FALSE(ReadOnlyFile(Native(folder.path())).isOpen());
}

TEST(PoolBytes, AClearedPoolReadsItsFileAgainUntilTheFileChanges)
{
    TempFolder folder;
    const auto bytes = Counting(100);
    const std::string path = folder.write("pool.raw", bytes);
    FileHandle handle(path, 1, 1);
    auto pool = handle.mapAll();
    ASSERT_TRUE(pool && pool->isMapped());
    EXPECT_EQ(pool->path(), path);
    pool->clear();
    EXPECT_TRUE(pool->empty());
    ASSERT_TRUE(pool->canReadAgain());
    std::vector<uint8_t> read(4);
    ASSERT_TRUE(pool->readAgain(10, read));
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 10));
    // Only what was loaded can be read again.
    EXPECT_FALSE(pool->readAgain(97, read));
    std::error_code ec;
    std::filesystem::resize_file(Native(path), 50, ec);
    ASSERT_FALSE(ec);
    EXPECT_FALSE(pool->unchanged());
    EXPECT_FALSE(pool->readAgain(10, read));
}
