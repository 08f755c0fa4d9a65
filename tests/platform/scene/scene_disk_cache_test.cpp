// Compiled scenes on disk: a load that finds one gives exactly the scene its files give; a
// changed scene, include or prefab file, another registry or a damaged compiled file falls
// back to the files (a damaged one with one log line); a scene with errors is never
// compiled, so its errors show on every load.

#include "platform/scene/scene_disk_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/kept_scenes.h"
#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_desc_text.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;
namespace fs = std::filesystem;

class CompiledScenes : public ::testing::Test {
public:  // the cases below change the fixture through a reference to it
    CompiledScenes() {
        dir = (fs::temp_directory_path() /
               ("roadcrew_compiled_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        fs::remove_all(dir);
        keptScenes().clear();
    }
    ~CompiledScenes() override {
        fs::remove_all(dir);
        keptScenes().clear();
    }

    SceneParseResult load(const std::string& cache, const Registry& with) {
        SceneLoadOptions options;
        options.prefabDir = "cc/prefabs";
        options.cacheDir = cache;
        options.reader = [this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        return parseSceneFile("cc/main.yaml", with, options);
    }
    /// A first load in a new process: nothing kept in memory, the compiled folder as it is.
    SceneParseResult coldLoad(const Registry& with) {
        keptScenes().clear();
        return load(dir, with);
    }
    /// What the files alone give.
    std::string fromFiles(const Registry& with) {
        keptScenes().clear();
        const SceneParseResult r = load("", with);
        EXPECT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        return sceneDescText(r.scene);
    }
    std::vector<fs::path> compiled() const {
        std::vector<fs::path> out;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
    std::string compiledBytes() const {
        std::ifstream in(compiled().at(0), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeCompiled(const std::string& bytes) const {
        std::ofstream(compiled().at(0), std::ios::binary | std::ios::trunc) << bytes;
    }

    // Every kind of field, a reference, a binding, anchors, an include and nested prefabs.
    std::map<std::string, std::string> files = {
        {"cc/main.yaml",
         "objects:\n"
         "  - include: parts/a.yaml\n"
         "  - name: Middle\n"
         "    tag: Player\n"
         "    active: false\n"
         "    rotation: [0, 90, 0]\n"
         "    components:\n"
         "      - {type: Marker, id: 7}\n"
         "      - type: Probe\n"
         "        enabled: false\n"
         "        flag: true\n"
         "        count: -3\n"
         "        speed: 0.1\n"
         "        label: \"two  spaces \"\n"
         "        offset: [1, 2, 3]\n"
         "        tint: [0.5, 0.25, 1, 0.75]\n"
         "        target: /A/Cart/Wheel\n"
         "        marker: \"#bee\"\n"
         "        onClick: {target: /Middle, component: Marker, method: Say, args: [hi, 2.5]}\n"
         "        counts: [1, 2]\n"
         "        speeds: [0.5]\n"
         "        labels: [a, b]\n"
         "        points: [[1, 2, 3]]\n"
         "        colors: [[1, 0, 0, 1]]\n"
         "        levels: [/A, /Middle]\n"
         "        markers: [\"#bee\"]\n"
         "        clicks: [{target: /A/Cart/Wheel, component: Marker, method: Ping}]\n"
         "  - {name: B, anchor: bee, scale: [2, 2, 2], components: [{type: SubMarker, extra: "
         "5}]}\n"},
        {"cc/parts/a.yaml", "objects:\n  - name: A\n    children:\n      - prefab: Cart\n"},
        {"cc/prefabs/Cart.yaml",
         "object:\n  name: Cart\n  position: [0, 1, 0]\n  children:\n    - prefab: Wheel\n"},
        {"cc/prefabs/Wheel.yaml",
         "object:\n  name: Wheel\n  components: [{type: Marker, id: 9}]\n"},
    };
    Registry registry = testRegistry();
    std::string dir;
};

TEST_F(CompiledScenes, ACompiledSceneIsTheSceneItsFilesGive) {
    const std::string expected = fromFiles(registry);
    ASSERT_NE(expected.find("two  spaces "), std::string::npos) << expected;
    const SceneParseResult first = coldLoad(registry);
    ASSERT_TRUE(first.ok()) << joinSceneErrors(first.errors);
    ASSERT_EQ(compiled().size(), 1u);
    EXPECT_EQ(sceneDescText(first.scene), expected);

    // Read straight from the compiled file, with nothing kept in memory.
    keptScenes().clear();
    PreReadFiles preRead;
    const auto found = findCompiledScene(
        dir, "cc/main.yaml", "cc/prefabs", registry,
        [this](const std::string& path) -> std::optional<std::string> { return files.at(path); },
        preRead);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(sceneDescText(*found), expected);
    EXPECT_EQ(preRead.size(), found->files.size());  // each file read once, left for the load

    LogCapture log;
    const SceneParseResult again = coldLoad(registry);
    EXPECT_EQ(sceneDescText(again.scene), expected);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// Each case changes something after the scene was compiled; the next cold load must give
// what the files give now, and say something only when the compiled file is damaged.
TEST_F(CompiledScenes, AnythingChangedOrDamagedLoadsFromTheFiles) {
    struct Case {
        const char* what;
        std::function<void(CompiledScenes&)> change;
        bool warns;
    };
    const Case cases[] = {
        {"the scene file changed",
         [](CompiledScenes& t) { t.files["cc/main.yaml"] += "  - name: Late\n"; }, false},
        {"an included file changed",
         [](CompiledScenes& t) { t.files["cc/parts/a.yaml"] += "  - name: A2\n"; }, false},
        {"a prefab changed by one character of the same length",
         [](CompiledScenes& t) {
             t.files["cc/prefabs/Wheel.yaml"] =
                 "object:\n  name: Wheel\n  components: [{type: Marker, id: 8}]\n";
         },
         false},
        {"a file it read is gone",
         [](CompiledScenes& t) { t.files.erase("cc/prefabs/Wheel.yaml"); }, false},
        {"cut short",
         [](CompiledScenes& t) {
             const std::string b = t.compiledBytes();
             t.writeCompiled(b.substr(0, b.size() / 2));
         },
         true},
        {"empty", [](CompiledScenes& t) { t.writeCompiled(""); }, true},
        {"one byte flipped in the scene",
         [](CompiledScenes& t) {
             std::string b = t.compiledBytes();
             b[b.size() - 40] ^= 0x20;
             t.writeCompiled(b);
         },
         true},
        {"not a compiled scene",
         [](CompiledScenes& t) { t.writeCompiled("objects:\n  - name: Stranger\n"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto original = files;
        fs::remove_all(dir);
        ASSERT_TRUE(coldLoad(registry).ok());
        ASSERT_EQ(compiled().size(), 1u);
        c.change(*this);
        const bool loadable = files.count("cc/prefabs/Wheel.yaml") > 0;
        LogCapture log;
        const SceneParseResult r = coldLoad(registry);
        if (loadable) {
            ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
            EXPECT_EQ(sceneDescText(r.scene), fromFiles(registry));
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_NE(joinSceneErrors(r.errors).find("Wheel.yaml"), std::string::npos);
        }
        EXPECT_EQ(log.lines().size(), c.warns ? 1u : 0u) << log.text();
        if (c.warns) {
            EXPECT_TRUE(log.contains("compiled scene is unusable")) << log.text();
        }
        // The load that fell back wrote a good compiled file again.
        if (loadable) {
            LogCapture quiet;
            EXPECT_EQ(sceneDescText(coldLoad(registry).scene), fromFiles(registry));
            EXPECT_TRUE(quiet.lines().empty()) << quiet.text();
        }
        files = original;
    }
}

// Past the file's own hash, the decoder still checks every count and index: each cut of a
// scene's bytes and each byte set to 0xff is refused or decodes, never reads past the end.
TEST_F(CompiledScenes, DamagedSceneBytesAreRefusedWithAReason) {
    const SceneParseResult r = load("", registry);
    ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
    const std::optional<std::string> bytes = encodeSceneDesc(r.scene);
    ASSERT_TRUE(bytes);
    std::string why;
    ASSERT_NE(decodeSceneDesc(*bytes, registry, why), nullptr) << why;
    for (size_t cut = 0; cut < bytes->size(); ++cut) {
        why.clear();
        EXPECT_EQ(decodeSceneDesc(bytes->substr(0, cut), registry, why), nullptr) << cut;
        EXPECT_FALSE(why.empty()) << cut;
    }
    EXPECT_EQ(decodeSceneDesc(*bytes + "x", registry, why), nullptr);
    EXPECT_EQ(why, "it has bytes past its end");
    for (size_t at = 0; at < bytes->size(); ++at) {
        std::string bad = *bytes;
        bad[at] = '\xff';
        if (auto scene = decodeSceneDesc(bad, registry, why)) (void)sceneDescText(*scene);
    }
    // A component the registry lacks is named.
    Registry fewer;
    fewer.add<Marker>();
    EXPECT_EQ(decodeSceneDesc(*bytes, fewer, why), nullptr);
    EXPECT_NE(why.find("which this game does not know"), std::string::npos) << why;
}

TEST_F(CompiledScenes, AnotherRegistryNeverGetsTheScene) {
    ASSERT_TRUE(coldLoad(registry).ok());
    // Without SubMarker the scene is an error, which the compiled file must not hide.
    Registry fewer;
    fewer.add<Marker>();
    fewer.add<Other>();
    fewer.add<Probe>();
    fewer.add<Wired>();
    const SceneParseResult r = coldLoad(fewer);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(joinSceneErrors(r.errors).find("SubMarker"), std::string::npos)
        << joinSceneErrors(r.errors);
    // A registry with the same types in another process's order gets it.
    EXPECT_TRUE(coldLoad(testRegistry()).ok());
}

TEST_F(CompiledScenes, ASceneWithErrorsIsNeverCompiled) {
    files["cc/prefabs/Wheel.yaml"] = "object:\n  name: Wheel\n  components: [{type: Nope}]\n";
    for (int pass = 0; pass < 2; ++pass) {
        const SceneParseResult r = coldLoad(registry);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(joinSceneErrors(r.errors).find("Nope"), std::string::npos);
    }
    EXPECT_TRUE(compiled().empty());
}

TEST_F(CompiledScenes, TheCacheFolderComesFromTheEnvironment) {
    struct Case {
        const char* cache;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/rc-scenes", "/x", "/h", "/tmp/rc-scenes"},
        {"off", "/x", "/h", ""},
        {"", "/x", "/h", ""},
        {nullptr, "/x", "/h", "/x/roadcrew"},
        {nullptr, nullptr, "/h", "/h/.cache/roadcrew"},
        {nullptr, "relative", "/h", "/h/.cache/roadcrew"},
        {nullptr, nullptr, nullptr, ""},
    };
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto cache = keep("ROADCREW_SCENE_CACHE"), xdg = keep("XDG_CACHE_HOME"),
               home = keep("HOME");
    auto set = [](const char* name, const char* v) {
        if (v)
            ::setenv(name, v, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("ROADCREW_SCENE_CACHE", c.cache);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(sceneCacheDirFromEnvironment(), c.expected)
            << (c.cache ? c.cache : "-") << " " << (c.xdg ? c.xdg : "-");
    }
    set("ROADCREW_SCENE_CACHE", cache ? cache->c_str() : nullptr);
    set("XDG_CACHE_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace rc
