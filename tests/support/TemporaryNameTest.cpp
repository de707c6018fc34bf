// Reserving names in the temporary folder: every suffix's file is created, and names are never
// handed out twice.
#include "support/Platform.h"

#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

TEST(TemporaryName, ReservesOneFileForEachSuffixUnderAFreshName)
{
    const TempFolder folder;
    const EnvironmentVariable tmpdir("TMPDIR", folder.path());
    const EnvironmentVariable tmp("TMP", folder.path());
    std::set<std::string> bases;
    for (int i = 0; i < 20; ++i) {
        const auto base = ReserveTemporaryName("pellim_", {".png", ".html"});
        ASSERT_TRUE(base.has_value());
        const auto native = TextToPath(*base);
        ASSERT_TRUE(native.has_value());
        EXPECT_TRUE(PathToDisplayText(native->filename()).starts_with("pellim_")) << *base;
        EXPECT_EQ(PathToDisplayText(native->parent_path()), folder.path());
        // Both files exist, empty, before anything is written to them.
        EXPECT_EQ(folder.read(PathToDisplayText(native->filename()) + ".png"), "");
        EXPECT_EQ(folder.read(PathToDisplayText(native->filename()) + ".html"), "");
        EXPECT_TRUE(bases.insert(*base).second) << *base;
    }
    std::error_code ec;
    size_t files = 0;
    for (auto it = std::filesystem::directory_iterator(*TextToPath(folder.path()), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++files;
    EXPECT_EQ(files, 40u);
}
