// Mapping a whole file read-only, and the ordinary read that takes over where no mapping can be
// made, as the companion pools of a level are loaded.
#include "support/FileHandle.h"
#include "support/Platform.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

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
