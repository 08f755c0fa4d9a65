// The scene manager over the fixture scenes: switches at the end of the frame, async loads
// with progress and held activation frame by frame, loads by build index, failures that
// leave the running scene alone, and the game's own loading-bar routine end to end.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

// ROADCREW_SOURCE_DIR has to be defined as a string when this file is compiled.
const std::string kFixtures = std::string(ROADCREW_SOURCE_DIR) + "/tests/platform/scene/fixtures";

// Lives outside any scene. A test sets it before a switch and reads it afterwards to show that
// tearing down a scene leaves it alone.
ProcessStatic<int> gCurrentLevel(0);

/// The game's scene loader in miniature: fills a bar with the load's progress each frame
/// and allows activation once progress reads 0.9.
class Loader : public Behaviour<Loader> {
public:
    static constexpr const char* kTypeName = "Loader";
    // Registering the field is what lets a scene file set it, as the loading routine test does
    // with "scene: Menu".
    static void describe(TypeBuilder<Loader>& t) { t.field("scene", &Loader::scene); }
    void start() override { startRoutine(run()); }

    // Asks for a held load, then looks at it once a frame. The routine belongs to the old scene,
    // so the switch it permits also ends it, normally before the loop can see isDone().
    Routine run() {
        co_await waitFrame();
        auto* scenes = engine().findSystem<SceneManager>();
        if (!scenes) co_return;
        auto op = scenes->loadSceneAsync(scene, false);
        while (!op->isDone()) {
            // Adds the progress to the bar instead of copying it, so the cap is needed: passes
            // reading 0, 0.9 and 0.9 would give 0, 0.9 and then 1 rather than 1.8.
            bar = std::min(1.0f, bar + op->progress());
            seen.push_back(op->progress());
            // The exact comparison relies on the manager reporting precisely 0.9f while a load is
            // held. With any other value activation would never be allowed and the loop would go
            // on waiting.
            if (op->progress() == 0.9f) op->setAllowSceneActivation(true);
            // Gives control back so the frame can finish. Loads advance at the frame's end, so
            // looping without this wait would never see any progress.
            co_await waitFrame();
        }
    }

    std::string scene;
    float bar = 0;
    // Static because the Loader is destroyed with its scene, while the test reads the record after
    // the switch. The fixture clears it for each test.
    static inline std::vector<float> seen;
};

class SceneManagerTest : public ::testing::Test {
protected:
    // Loader must be registered before a scene that uses it is loaded. The scenes themselves are
    // left to the tests: none is active when the constructor returns.
    SceneManagerTest() {
        registry.add<Loader>();
        SceneLoadOptions options;
        options.prefabDir = kFixtures + "/prefabs";
        scenes = &engine.addSystem<SceneManager>(engine, registry, options);
        // A scene's position in this list is its build index: Splash is 0, Menu 1, GamePlay 2 and
        // Broken 3.
        scenes->setBuildList({{"Splash", kFixtures + "/scenes/splash.yaml"},
                              {"Menu", kFixtures + "/scenes/menu.yaml"},
                              {"GamePlay", kFixtures + "/scenes/gameplay.yaml"},
                              {"Broken", kFixtures + "/scenes/broken.yaml"}});
        // Keeps one name for each failed load but adds up its individual errors, so the two totals
        // can differ.
        scenes->setErrorHandler([this](const std::string& name, const SceneErrors& errors) {
            failures.push_back(name);
            failureCount += errors.size();
        });
        // With the wait on, a load is parsed within the frame's end, which lets tests say exactly
        // on which frame it lands. Tests of the real worker turn it off.
        scenes->setWaitForWorker(true);
        // The process state, the destroy counter and the Loader's record are all shared by the
        // whole test program, so each test has to start by resetting them.
        resetProcessState();
        *Wired::destroyCounter() = 0;
        Loader::seen.clear();
    }
    void frame() { engine.frame(1.0 / 60); }
    bool has(const char* path) const { return engine.findPath(path) != nullptr; }

    Registry registry = testRegistry();
    Engine engine;
    SceneManager* scenes = nullptr;
    std::vector<std::string> failures;
    size_t failureCount = 0;
};

TEST_F(SceneManagerTest, LoadByNameSwitchesAtTheEndOfTheFrameAndTearsDownTheOldScene) {
    // Takes effect without a frame: the name and index are checked straight away.
    ASSERT_TRUE(scenes->loadSceneNow("Splash")) << scenes->lastError();
    EXPECT_EQ(scenes->activeSceneName(), "Splash");
    EXPECT_EQ(scenes->activeSceneIndex(), 0);
    gCurrentLevel = 5;

    ASSERT_TRUE(scenes->loadScene("Menu"));
    EXPECT_TRUE(has("/Splash"));  // nothing happens before the frame ends
    EXPECT_EQ(scenes->activeSceneName(), "Splash");
    frame();
    EXPECT_FALSE(has("/Splash"));
    EXPECT_TRUE(has("/Menu/Panel"));
    EXPECT_EQ(scenes->activeSceneName(), "Menu");
    EXPECT_EQ(*Wired::destroyCounter(), 1);  // the splash scene's Wired got onDestroy
    EXPECT_EQ(gCurrentLevel.get(), 5);       // process-wide state survives
    const Wired* w = engine.findPath("/Menu")->getComponent<Wired>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->targetSetInAwake);
    // The reference was already usable in awake, so a scene reached by a switch is wired before it
    // wakes, just like one built directly.
    EXPECT_EQ(w->markerIdInAwake, 1);
}

TEST_F(SceneManagerTest, AsyncProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
    ASSERT_TRUE(scenes->loadSceneNow("Splash"));
    SceneOperationPtr op = scenes->loadSceneAsync("Menu", false);
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    // Several frames, to show that the load really is held and not merely one frame late.
    for (int f = 0; f < 4; ++f) {
        frame();
        EXPECT_EQ(op->progress(), 0.9f) << "frame " << f;
        EXPECT_FALSE(op->isDone());
        EXPECT_TRUE(has("/Splash"));
        EXPECT_FALSE(has("/Menu"));
        EXPECT_EQ(scenes->activeSceneName(), "Splash");
    }
    op->setAllowSceneActivation(true);
    EXPECT_FALSE(op->isDone());  // activation happens in the frame's end, not at once
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->failed());
    EXPECT_TRUE(has("/Menu"));
    EXPECT_FALSE(has("/Splash"));
    EXPECT_EQ(scenes->activeSceneName(), "Menu");
}

TEST_F(SceneManagerTest, AsyncParseOnTheWorkerNeverShowsDoneBeforeTheSwitch) {
    // With a real worker the number of frames needed is unknown, so the loop below checks what
    // must hold on every frame instead of counting them.
    scenes->setWaitForWorker(false);
    ASSERT_TRUE(scenes->loadSceneNow("Splash"));
    SceneOperationPtr op = scenes->loadSceneAsync("GamePlay", false);
    float last = 0;
    // Keeps a stuck load from hanging the test: the loop gives up after 20 seconds and the
    // progress check after it fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (op->progress() < 0.9f && !op->isDone() && std::chrono::steady_clock::now() < deadline) {
        frame();
        // Progress may stand still between frames but must not go back.
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
        EXPECT_TRUE(has("/Splash"));
        last = op->progress();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed load also leaves the loop, through isDone(), so this comes first to report the
    // scene error rather than a puzzling progress value.
    ASSERT_FALSE(op->failed()) << scenes->lastError();
    ASSERT_EQ(op->progress(), 0.9f);
    op->setAllowSceneActivation(true);
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(has("/Levels/Level A/Special/Mesh"));
}

TEST_F(SceneManagerTest, AnAsyncLoadLandsWhenTheWaitForTheWorkerIsSwitchedWhileItRuns) {
    // A load asked for while endFrame waits is parsed by endFrame itself; one asked for
    // without waiting runs on a worker. Switching the wait between the request and the
    // frames must neither lose nor stall the load.
    struct Case {
        bool waitWhenAsked, waitAfter;
    };
    for (const Case c :
         {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "wait when asked " << c.waitWhenAsked << ", after " << c.waitAfter);
        // Puts each case back on Splash in a predictable way, whatever wait setting the case
        // before it left behind.
        scenes->setWaitForWorker(true);
        ASSERT_TRUE(scenes->loadSceneNow("Splash"));
        scenes->setWaitForWorker(c.waitWhenAsked);
        // Activation is not held here, so the load may switch scenes as soon as it has been
        // parsed.
        SceneOperationPtr op = scenes->loadSceneAsync("Menu");
        scenes->setWaitForWorker(c.waitAfter);
        EXPECT_FALSE(op->isDone());
        EXPECT_TRUE(has("/Splash"));
        frame();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!op->isDone() && std::chrono::steady_clock::now() < deadline) {
            // The loop is entered only if the first frame did not finish the load, which is
            // acceptable only when the wait was off both times.
            EXPECT_FALSE(c.waitWhenAsked || c.waitAfter) << "a waited load lands on its frame";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        EXPECT_TRUE(op->isDone());
        EXPECT_FALSE(op->failed()) << scenes->lastError();
        EXPECT_EQ(scenes->activeSceneName(), "Menu");
        EXPECT_TRUE(has("/Menu/Panel"));
    }
}

TEST_F(SceneManagerTest, LoadByBuildIndexActivatesAtOnce) {
    ASSERT_TRUE(scenes->loadSceneNow("Splash"));
    SceneOperationPtr op = scenes->loadSceneByIndex(2);
    EXPECT_TRUE(op->allowSceneActivation());
    EXPECT_EQ(op->sceneName(), "GamePlay");
    frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes->activeSceneName(), "GamePlay");
    EXPECT_EQ(scenes->activeSceneIndex(), 2);

    // A bad index still returns an operation, already done and failed, so callers can check it
    // without running a frame or testing for null.
    SceneOperationPtr bad = scenes->loadSceneByIndex(9);
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    EXPECT_NE(scenes->lastError().find("no scene at build index 9"), std::string::npos);
}

TEST_F(SceneManagerTest, AFailedLoadLeavesTheRunningSceneUntouched) {
    ASSERT_TRUE(scenes->loadSceneNow("Splash"));
    // Compared after each failure to catch objects of the broken scene left behind as well as
    // Splash objects lost.
    const size_t objects = engine.objectCount();
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const std::vector<Case> cases = {
        {"sync", [&] { scenes->loadScene("Broken"); }},
        {"async", [&] { scenes->loadSceneAsync("Broken"); }},
        {"now", [&] { EXPECT_FALSE(scenes->loadSceneNow("Broken")); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that exactly one report is expected from each. The error total
        // is left to add up across all three.
        failures.clear();
        c.request();
        frame();
        EXPECT_EQ(failures, std::vector<std::string>{"Broken"}) << c.what;
        EXPECT_EQ(scenes->activeSceneName(), "Splash") << c.what;
        EXPECT_EQ(engine.objectCount(), objects) << c.what;
        EXPECT_TRUE(has("/Splash")) << c.what;
        EXPECT_FALSE(has("/Broken")) << c.what;
        // Still zero, so Splash was never torn down, not even to be rebuilt afterwards.
        EXPECT_EQ(*Wired::destroyCounter(), 0) << c.what;
        const std::string& e = scenes->lastError();
        // The message gives the file and line, and the checks below show that one failed load
        // reports both of its errors instead of stopping at the first.
        EXPECT_NE(e.find("broken.yaml:4"), std::string::npos) << e;
        EXPECT_NE(e.find("/Broken: Wired.target: must be wired"), std::string::npos) << e;
        EXPECT_NE(e.find("/Broken: Wired.marker: no object at the path '/Nowhere'"),
                  std::string::npos)
            << e;
    }
    // Three requests with two errors each: 3 * 2 = 6.
    EXPECT_EQ(failureCount, 6u);
}

TEST_F(SceneManagerTest, UnknownSceneNamesAreRefusedWithTheBuildList) {
    // Refused at the call itself, with the known names listed in the message, so no frame is
    // needed to find out.
    EXPECT_FALSE(scenes->loadScene("Level 9"));
    EXPECT_NE(scenes->lastError().find("no scene 'Level 9' in the build list (it has: Splash, "
                                       "Menu, GamePlay, Broken)"),
              std::string::npos)
        << scenes->lastError();
    SceneOperationPtr op = scenes->loadSceneAsync("Level 9");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // Neither refused request was left in the queue.
    EXPECT_FALSE(scenes->isLoading());
}

TEST_F(SceneManagerTest, AHeldLoadKeepsLaterRequestsWaitingInOrder) {
    ASSERT_TRUE(scenes->loadSceneNow("Splash"));
    SceneOperationPtr menu = scenes->loadSceneAsync("Menu", false);
    // Accepted even though Menu is still held: the request joins the queue behind it.
    ASSERT_TRUE(scenes->loadScene("GamePlay"));
    frame();
    frame();
    // GamePlay is not held itself, but it may not overtake the load in front of it.
    EXPECT_EQ(scenes->activeSceneName(), "Splash");
    menu->setAllowSceneActivation(true);
    // Only Menu lands on this frame, although GamePlay is already waiting and free to activate.
    frame();
    EXPECT_EQ(scenes->activeSceneName(), "Menu");  // one switch a frame
    frame();
    EXPECT_EQ(scenes->activeSceneName(), "GamePlay");
    EXPECT_FALSE(scenes->isLoading());
}

TEST_F(SceneManagerTest, TheGamesLoadingRoutineFillsItsBarAndLandsInTheNewScene) {
    // A splash scene whose only job is to run the loader on "Menu".
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "/loader_scene.yaml";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("objects:\n  - name: Loading\n    components: [{type: Loader, scene: Menu}]\n",
                   f);
        // Closing the file writes out the buffered text, which must happen before the scene is
        // loaded from it.
        std::fclose(f);
    }
    // This is a copy, so adding to it changes nothing until it is handed back. Appending keeps the
    // build indexes of the other scenes as they were.
    auto list = scenes->buildList();
    list.push_back({"Loading", file});
    scenes->setBuildList(list);
    ASSERT_TRUE(scenes->loadSceneNow("Loading")) << scenes->lastError();
    // The frame limit makes a routine that never gets its switch fail the check below instead of
    // looping forever.
    for (int f = 0; f < 10 && scenes->activeSceneName() != "Menu"; ++f) frame();
    EXPECT_EQ(scenes->activeSceneName(), "Menu");
    EXPECT_FALSE(has("/Loading"));
    // The routine saw the held 0.9 once, allowed activation, and then went with its scene.
    EXPECT_EQ(Loader::seen, (std::vector<float>{0.0f, 0.9f}));
}

}  // namespace
}  // namespace rc
