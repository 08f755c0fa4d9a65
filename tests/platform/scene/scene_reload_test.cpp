// Loading scenes again in one process: files read ahead and parses kept from earlier loads
// must give exactly what a first load of the current texts gives — new text is seen, a
// broken file is reported on every load, and nested includes and prefabs all arrive.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

class SceneReload : public ::testing::Test {
protected:
    SceneParseResult load() {
        SceneLoadOptions options;
        options.prefabDir = "reload/prefabs";
        options.reader = [this](const std::string& path) -> std::optional<std::string> {
            ++reads[path];
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        return parseSceneFile("reload/main.yaml", registry, options);
    }
    std::vector<std::string> names(const SceneParseResult& r) const {
        std::vector<std::string> out;
        for (const NodeDesc& n : r.scene.nodes) out.push_back(n.path);
        return out;
    }

    // A tree three includes deep with a prefab that instances another prefab.
    std::map<std::string, std::string> files = {
        {"reload/main.yaml",
         "objects:\n  - include: parts/a.yaml\n  - name: Middle\n  - include: parts/b.yaml\n"},
        {"reload/parts/a.yaml",
         "objects:\n  - name: A\n    children:\n      - include: deeper/c.yaml\n"},
        {"reload/parts/deeper/c.yaml", "objects:\n  - name: C\n  - prefab: Cart\n"},
        {"reload/parts/b.yaml", "objects:\n  - name: B\n"},
        {"reload/prefabs/Cart.yaml",
         "object:\n  name: Cart\n  children:\n    - prefab: Wheel\n"},
        {"reload/prefabs/Wheel.yaml", "object:\n  name: Wheel\n"},
    };
    std::map<std::string, int> reads;
    Registry registry = testRegistry();
};

TEST_F(SceneReload, EveryNestedFileArrivesInItsPlaceAndIsReadOnce) {
    const std::vector<std::string> want = {"/A", "/A/C", "/A/Cart", "/A/Cart/Wheel", "/Middle",
                                           "/B"};
    for (int pass = 0; pass < 2; ++pass) {
        reads.clear();
        const SceneParseResult r = load();
        ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        EXPECT_EQ(names(r), want) << "load " << pass;
        // Files are numbered in the order expansion meets them, as errors name them so.
        const std::vector<std::string> order = {
            "reload/main.yaml",  "reload/parts/a.yaml",      "reload/parts/deeper/c.yaml",
            "reload/prefabs/Cart.yaml", "reload/prefabs/Wheel.yaml", "reload/parts/b.yaml"};
        EXPECT_EQ(r.scene.files, order) << "load " << pass;
        for (const auto& [path, n] : reads) EXPECT_EQ(n, 1) << path << ", load " << pass;
    }
}

TEST_F(SceneReload, ChangedTextIsSeenOnTheNextLoad) {
    ASSERT_TRUE(load().ok());
    files["reload/parts/b.yaml"] = "objects:\n  - name: B2\n  - name: B3\n";
    files["reload/prefabs/Wheel.yaml"] = "object:\n  name: Tyre\n";
    const SceneParseResult r = load();
    ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
    EXPECT_EQ(names(r), (std::vector<std::string>{"/A", "/A/C", "/A/Cart", "/A/Cart/Tyre",
                                                  "/Middle", "/B2", "/B3"}));
}

TEST_F(SceneReload, ABrokenFileIsReportedOnEveryLoadAndAMendedOneLoadsAgain) {
    ASSERT_TRUE(load().ok());
    files["reload/parts/deeper/c.yaml"] = "objects:\n  - name: C\n  - [unclosed\n";
    for (int pass = 0; pass < 2; ++pass) {
        const SceneParseResult r = load();
        ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
        EXPECT_EQ(r.errors[0].file, "reload/parts/deeper/c.yaml");
        EXPECT_NE(r.errors[0].message.find("malformed YAML"), std::string::npos)
            << r.errors[0].toString();
        EXPECT_GT(r.errors[0].line, 0);
    }
    files["reload/parts/deeper/c.yaml"] = "objects:\n  - name: C\n";
    const SceneParseResult r = load();
    ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
    EXPECT_EQ(names(r), (std::vector<std::string>{"/A", "/A/C", "/Middle", "/B"}));
}

TEST_F(SceneReload, AMissingFileIsNamedWhereItIsIncluded) {
    files.erase("reload/parts/b.yaml");
    const SceneParseResult r = load();
    ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
    EXPECT_EQ(r.errors[0].file, "reload/main.yaml");
    EXPECT_EQ(r.errors[0].line, 4);
    EXPECT_NE(r.errors[0].message.find("cannot read included file 'reload/parts/b.yaml'"),
              std::string::npos)
        << r.errors[0].toString();
}

}  // namespace
}  // namespace rc
