// The sample levels that the generator writes for newcomers and benchmarks load as valid
// levels: nothing on standard error, and every instance of a certified class the size that its
// descriptor gives, so that a benchmark over them measures loading, not error messages.
#include "e2e/EndToEndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SampleLevelEndToEnd, TheSampleLevelsLoadWithoutAMessage)
{
    struct Case {
        const char* what;
        std::vector<std::string> generator;
        // Lines of the field listing that show the raw and separate data read.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the sample", {"sample"}, {"TXMPwall_1 (#0) (size in memory: "}},
        {"the catalogue",
         {"--catalogue", "sample", "600", "262144"},
         {"  OBJC subtype [1]: CHAR\n", "  OBJC subtype [1]: CMBT\n", "  move [0][1]: Attack: P P P\n",
          "  particle data blob: 256 bytes of data (33 52 41 50 00 01 ...)\n",
          "  sound data blob: 2048 bytes of data (05 12 1F 2C 39 46 ...)\n", "  height track [2]: 3.00000\n"}},
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        const ToolRun generated = RunProgram(PELLIM_SAMPLE_BINARY, folder.path(), c.generator);
        ASSERT_EQ(generated.exitCode, 0) << c.what << "\n" << generated.err;

        const ToolRun list =
            RunTool(folder.path(), {"--list", "--source", "sample/level1_Final.dat", "-lf", "--filter-index", "0-99999"});
        EXPECT_EQ(list.err, "") << c.what;
        EXPECT_EQ(list.exitCode, 0) << c.what;
        EXPECT_EQ(list.out.find("data discrepancy"), std::string::npos) << c.what;
        for (const std::string& line : c.lines)
            EXPECT_NE(list.out.find(line), std::string::npos) << c.what << ": " << line;
    }
}
