// Scene loading cost on a generated scene of 5,000 objects: a HUD, road patches laid out by
// repeat from a prefab, and level roots full of plain objects with fields and references.
//
//   BM_YamlParseOnly   the YAML text to a document tree, the ratio's base
//   BM_ParseAndCheck   expansion, field conversion, reference resolution and validation
//                      (what the async worker does the first time a process loads a scene;
//                      the files' YAML parses are kept from earlier loads)
//   BM_LoadAgain       the same scene loaded again: its files read and compared, the kept
//                      scene handed out shared, as loading does
//   BM_LoadScene       a load again plus instantiation and teardown on the main thread
//
// And the shipped GamePlay scene (every mission), as a process's first load of it meets it:
//
//   BM_GamePlayParseOnly  the YAML text of each file it reads to a document tree, the base
//   BM_GamePlayColdLoad   the whole load with nothing kept from earlier loads: no kept scene
//                         and no kept parses (each iteration's texts differ by a comment)
//   BM_GamePlayLoadAgain  the load as a restart meets it: files read, compared, kept scene
//   BM_GamePlayCompiledLoad  a new process's first load with the scene compiled on disk by
//                         an earlier run: files read and hashed, the compiled scene decoded
//
// The compiled-scene folder is off in every other benchmark, so they measure the YAML.
//
// Counters: objects per second and the process's peak resident memory (ru_maxrss, MiB).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/registry.h"
#include "platform/core/component.h"
#include "platform/core/data_path.h"
#include "platform/core/engine.h"
#include "platform/scene/kept_scenes.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_parser.h"

namespace {

using namespace rc;

class BenchPart : public Behaviour<BenchPart> {
public:
    static constexpr const char* kTypeName = "BenchPart";
    static void describe(TypeBuilder<BenchPart>& t) {
        t.field("id", &BenchPart::id)
            .field("speed", &BenchPart::speed)
            .field("label", &BenchPart::label)
            .field("offset", &BenchPart::offset)
            .method("Hit", &BenchPart::Hit);
    }
    void Hit(int n) { id += n; }
    int id = 0;
    float speed = 0;
    std::string label;
    Vec3 offset{0, 0, 0};
};

class BenchLink : public Behaviour<BenchLink> {
public:
    static constexpr const char* kTypeName = "BenchLink";
    static void describe(TypeBuilder<BenchLink>& t) {
        t.field("target", &BenchLink::target)
            .field("part", &BenchLink::part)
            .field("levels", &BenchLink::levels)
            .field("onClick", &BenchLink::onClick)
            .optional();
    }
    Ref<Object> target;
    Ref<BenchPart> part;
    std::vector<Ref<Object>> levels;
    Binding onClick;
};

constexpr int kLevels = 25;
constexpr int kPatchesPerLevel = 40;  // each patch prefab is 3 objects
constexpr int kPlainPerLevel = 79;    // 25 * (1 + 40 * 3 + 79) + HUD + Levels = 5,002

struct Fixture {
    std::string dir;
    std::string scene;
    Registry registry;
    SceneLoadOptions options;
    size_t objects = 0;

    Fixture() {
        registry.add<BenchPart>();
        registry.add<BenchLink>();
        dir = (std::filesystem::temp_directory_path() / "roadcrew_bench_scene").string();
        std::filesystem::create_directories(dir + "/prefabs");
        std::filesystem::create_directories(dir + "/scenes/levels");
        write(dir + "/prefabs/Patch.yaml",
              "object:\n  name: Patch\n  tag: patch\n  components:\n"
              "    - {type: BenchPart, id: 1, speed: 0.5}\n"
              "    - {type: BenchLink, target: ./Mesh, part: \"#mesh\", levels: [., ./Edge]}\n"
              "  children:\n    - name: Mesh\n      anchor: mesh\n"
              "      components: [{type: BenchPart, label: mesh}]\n"
              "    - name: Edge\n      position: [0, 0.1, 0]\n");
        std::string main =
            "objects:\n  - name: HUD\n    anchor: hud\n"
            "    components: [{type: BenchPart, id: 7}]\n"
            "  - name: Levels\n    children:\n";
        for (int l = 0; l < kLevels; ++l) {
            const std::string file = "levels/level_" + std::to_string(l) + ".yaml";
            main += "      - include: " + file + "\n";
            std::string level = "objects:\n  - name: Level " + std::to_string(l) +
                                "\n    active: " + (l == 0 ? "true" : "false") +
                                "\n    children:\n"
                                "      - prefab: Patch\n        name: \"Patch {i}\"\n"
                                "        repeat: {count: " +
                                std::to_string(kPatchesPerLevel) + ", spacing: [2, 0, 0]}\n";
            for (int i = 0; i < kPlainPerLevel; ++i) {
                level += "      - name: Piece " + std::to_string(i) + "\n        position: [" +
                         std::to_string(i) +
                         ", 0, 3]\n"
                         "        components:\n"
                         "          - {type: BenchPart, id: " +
                         std::to_string(i) +
                         ", speed: 1.5, label: piece, offset: [1, 2, 3]}\n"
                         "          - type: BenchLink\n"
                         "            target: \"#hud\"\n"
                         "            part: ../Patch " +
                         std::to_string(i % kPatchesPerLevel) +
                         "/Mesh\n"
                         "            levels: [/Levels/Level 0, ..]\n"
                         "            onClick: {target: \"#hud\", method: Hit, args: [1]}\n";
            }
            write(dir + "/scenes/" + file, level);
        }
        scene = dir + "/scenes/gameplay.yaml";
        write(scene, main);
        options.prefabDir = dir + "/prefabs";
        options.cacheDir = "";
        SceneParseResult r = parseSceneFile(scene, registry, options);
        objects = r.scene.nodes.size();
    }

    static void write(const std::string& path, const std::string& content) {
        std::ofstream(path) << content;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // Linux reports KiB
}

void report(benchmark::State& state, size_t objects) {
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(objects) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB();
}

void BM_YamlParseOnly(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::string> texts;
    texts.push_back(*readSceneFileFromDisk(f.scene));
    texts.push_back(*readSceneFileFromDisk(f.options.prefabDir + "/Patch.yaml"));
    for (int l = 0; l < kLevels; ++l)
        texts.push_back(
            *readSceneFileFromDisk(f.dir + "/scenes/levels/level_" + std::to_string(l) + ".yaml"));
    for (auto _ : state) {
        for (const std::string& t : texts) benchmark::DoNotOptimize(YAML::Load(t));
    }
    report(state, f.objects);
}

// One load of the scene as the scene manager does it (a kept scene is shared, not copied);
// nullptr, with the benchmark skipped, on a fault.
std::shared_ptr<const SceneDesc> loadShared(benchmark::State& state, Fixture& f) {
    SharedSceneParse r = parseSceneFileShared(f.scene, f.registry, f.options);
    if (!r.ok()) state.SkipWithError(joinSceneErrors(r.errors).c_str());
    return r.scene;
}

void BM_ParseAndCheck(benchmark::State& state) {
    Fixture& f = fixture();
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keptScenes().clear();
        state.ResumeTiming();
        auto scene = loadShared(state, f);
        if (!scene) return;
        objects = scene->nodes.size();
    }
    report(state, objects);
}

void BM_LoadAgain(benchmark::State& state) {
    Fixture& f = fixture();
    size_t objects = 0;
    for (auto _ : state) {
        auto scene = loadShared(state, f);
        if (!scene) return;
        objects = scene->nodes.size();
    }
    report(state, objects);
}

void BM_LoadScene(benchmark::State& state) {
    Fixture& f = fixture();
    Engine engine;
    size_t objects = 0;
    for (auto _ : state) {
        auto scene = loadShared(state, f);
        if (!scene) return;
        instantiateScene(engine, *scene);
        objects = engine.objectCount();
        engine.clearScene();
    }
    report(state, objects);
}

// ---- the shipped GamePlay scene --------------------------------------------------------

struct Shipped {
    std::string scene = dataPath("assets/scenes/gameplay.yaml");
    SceneLoadOptions options;
    std::vector<std::string> texts;  // every file the scene reads
    size_t objects = 0;

    Shipped() {
        options.prefabDir = dataPath("assets/prefabs");
        options.cacheDir = "";
        SceneParseResult r = parseSceneFile(scene, app::componentRegistry(), options);
        objects = r.scene.nodes.size();
        for (const std::string& file : r.scene.files)
            if (auto text = readSceneFileFromDisk(file)) texts.push_back(std::move(*text));
    }
};

Shipped& shipped() {
    static Shipped s;
    return s;
}

void BM_GamePlayParseOnly(benchmark::State& state) {
    Shipped& s = shipped();
    for (auto _ : state) {
        for (const std::string& t : s.texts) benchmark::DoNotOptimize(YAML::Load(t));
    }
    report(state, s.objects);
    state.counters["files"] = static_cast<double>(s.texts.size());
}

void BM_GamePlayColdLoad(benchmark::State& state) {
    Shipped& s = shipped();
    SceneLoadOptions options = s.options;
    long round = 0;
    // The same files with a comment of this round at the end: every text is new to the
    // process, so neither a kept scene nor a kept parse can be used.
    options.reader = [&round](const std::string& path) -> std::optional<std::string> {
        std::optional<std::string> text = readSceneFileFromDisk(path);
        if (text) text->append("\n# round " + std::to_string(round) + "\n");
        return text;
    };
    size_t objects = 0;
    for (auto _ : state) {
        ++round;
        SharedSceneParse r = parseSceneFileShared(s.scene, app::componentRegistry(), options);
        if (!r.ok()) {
            state.SkipWithError(joinSceneErrors(r.errors).c_str());
            return;
        }
        objects = r.scene->nodes.size();
    }
    report(state, objects);
}

void BM_GamePlayLoadAgain(benchmark::State& state) {
    Shipped& s = shipped();
    size_t objects = 0;
    for (auto _ : state) {
        SharedSceneParse r = parseSceneFileShared(s.scene, app::componentRegistry(), s.options);
        if (!r.ok()) {
            state.SkipWithError(joinSceneErrors(r.errors).c_str());
            return;
        }
        objects = r.scene->nodes.size();
    }
    report(state, objects);
}

void BM_GamePlayCompiledLoad(benchmark::State& state) {
    Shipped& s = shipped();
    SceneLoadOptions options = s.options;
    options.cacheDir =
        (std::filesystem::temp_directory_path() / "roadcrew_bench_compiled").string();
    std::filesystem::remove_all(*options.cacheDir);
    keptScenes().clear();
    parseSceneFileShared(s.scene, app::componentRegistry(), options);  // compiles it
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keptScenes().clear();
        state.ResumeTiming();
        SharedSceneParse r = parseSceneFileShared(s.scene, app::componentRegistry(), options);
        if (!r.ok()) {
            state.SkipWithError(joinSceneErrors(r.errors).c_str());
            return;
        }
        objects = r.scene->nodes.size();
    }
    std::filesystem::remove_all(*options.cacheDir);
    report(state, objects);
}

BENCHMARK(BM_YamlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayColdLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayLoadAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayCompiledLoad)->Unit(benchmark::kMillisecond);

}  // namespace
