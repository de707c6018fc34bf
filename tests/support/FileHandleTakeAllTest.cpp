// Handing over a whole file, as a palette file is read, or a companion file that cannot be mapped.
#include "support/FileHandle.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(FileHandleTakeAll, GivesEveryByteEvenAfterAPartialCache)
{
    TempFolder folder;
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    const std::string path = folder.write("pool.raw", bytes);

    FileHandle file(path, 1, 1); // caches its first 64 bytes on opening
    ASSERT_EQ(file.cache().size(), 64u);
    const auto all = file.takeAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, bytes);
    EXPECT_TRUE(file.cache().empty());

    FileHandle empty(folder.write("empty.raw", std::string_view()), 1, 0);
    EXPECT_FALSE(empty.takeAll());
}
