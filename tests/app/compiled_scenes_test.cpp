// Every scene the game ships, compiled to disk and read back, is the scene its YAML gives:
// the same objects, components, field values, references and source locations.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/registry.h"
#include "app/session.h"
#include "platform/core/data_path.h"
#include "platform/scene/kept_scenes.h"
#include "platform/scene/scene_disk_cache.h"
#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_desc_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Compares scenes through the text sceneDescText gives, so a difference shows up as readable text
// under the scene's file name. The text from the YAML is the reference, and the compiled scene has
// to match it exactly.
TEST(CompiledShippedScenes, EachLoadsAsItsYamlDoes) {
    // The process id keeps test runs that go on side by side out of each other's folder.
    const std::string dir =
        (fs::temp_directory_path() / ("roadcrew_shipped_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    const rc::Registry& registry = componentRegistry();
    // Without this, an empty scene list would skip the loop and pass with nothing compared.
    ASSERT_FALSE(buildScenes().empty());
    for (const rc::SceneEntry& entry : buildScenes()) {
        SCOPED_TRACE(entry.file);
        rc::keptScenes().clear();
        rc::SceneLoadOptions fromYaml;
        fromYaml.cacheDir = "";
        fromYaml.prefabDir = rc::dataPath("assets/prefabs");
        const rc::SceneParseResult yaml = rc::parseSceneFile(entry.file, registry, fromYaml);
        ASSERT_TRUE(yaml.ok()) << rc::joinSceneErrors(yaml.errors);
        const std::string expected = rc::scenetest::sceneDescText(yaml.scene);

        // Cleared again so that the compiling load does its own work instead of taking the scene
        // the YAML load may have left in memory.
        rc::keptScenes().clear();
        rc::SceneLoadOptions compiling;
        compiling.cacheDir = dir;
        compiling.prefabDir = rc::dataPath("assets/prefabs");
        ASSERT_TRUE(rc::parseSceneFile(entry.file, registry, compiling).ok());

        rc::PreReadFiles preRead;
        // Looks the scene up directly instead of parsing again, so a missing compiled file gives
        // null here and cannot be hidden by a fall back to the YAML.
        const auto compiled = rc::findCompiledScene(dir, entry.file, compiling.prefabDir, registry,
                                                    rc::readSceneFileFromDisk, preRead);
        ASSERT_NE(compiled, nullptr);
        EXPECT_EQ(rc::scenetest::sceneDescText(*compiled), expected);
    }
    rc::keptScenes().clear();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app
