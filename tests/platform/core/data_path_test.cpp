// The game's files are found from wherever the program runs: the tests themselves run
// from the build folder, below the project.

#include "platform/core/data_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rc {
namespace {

TEST(DataPath, FindsTheProjectFromTheBuildFolder) {
    ASSERT_FALSE(dataRoot().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(dataPath("assets/scenes/menu.yaml")))
        << dataPath("assets/scenes/menu.yaml");
}

TEST(DataPath, AbsoluteAndEmptyPathsPassThrough) {
    EXPECT_EQ(dataPath("/etc/hostname"), "/etc/hostname");
    EXPECT_EQ(dataPath(""), "");
}

}  // namespace
}  // namespace rc
