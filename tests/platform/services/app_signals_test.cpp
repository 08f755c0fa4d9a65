/*
 * Exercises the small app-wide services through the engine that owns them: the back key, the quit
 * flag, sharing by clipboard with a timed toast, and the set-up that registers and adds them. The
 * fixture adds the systems in one call and the tests fetch them by type. Input is raised between
 * frames and observed during or after the next one, so the order of press, request and frame calls
 * is itself under test.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/analytics.h"
#include "platform/services/back_key.h"
#include "platform/services/quit_request.h"
#include "platform/services/service_components.h"
#include "platform/services/share.h"

namespace rc {
namespace {

// Records what a script sees of the back key in each of its frame phases.
class BackKeyWatcher : public Behaviour<BackKeyWatcher> {
public:
    static constexpr const char* kTypeName = "BackKeyWatcher";
    static void describe(TypeBuilder<BackKeyWatcher>&) {}
    void update() override { seenInUpdate.push_back(keySaysPressed()); }
    void lateUpdate() override { seenInLateUpdate.push_back(keySaysPressed()); }
    // Looks the system up on each call and answers false when the engine has no BackKey, so the
    // watcher also works without the services.
    bool keySaysPressed() const {
        auto* key = engine().findSystem<BackKey>();
        return key && key->wasPressedThisFrame();
    }
    // One entry per frame in each list, so an index is a frame number and the two lists can be
    // compared directly.
    std::vector<bool> seenInUpdate, seenInLateUpdate;
};

class AppSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        addServiceSystems(engine);
    }
    Engine engine;
};

TEST_F(AppSignalsTest, BackKeyPressLastsExactlyOneFrame) {
    auto& watcher = engine.createObject("Main_Menu").addComponent<BackKeyWatcher>();
    auto& key = engine.system<BackKey>();
    // A frame with no press gives the leading false. Presses come before the second and fourth
    // frames, which makes the expected row false, true, false, true.
    engine.frame(0.02);
    key.press();  // the input layer, before the frame
    engine.frame(0.02);
    engine.frame(0.02);
    key.press();
    key.press();  // two presses before one frame are one press
    engine.frame(0.02);
    EXPECT_EQ(watcher.seenInUpdate, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(watcher.seenInLateUpdate, watcher.seenInUpdate);
    // The press is over as soon as frame() returns, without waiting for another frame to begin.
    EXPECT_FALSE(key.wasPressedThisFrame());
}

TEST_F(AppSignalsTest, QuitIsAFlagForTheMainLoop) {
    auto& quit = engine.system<QuitRequest>();
    EXPECT_FALSE(quit.requested());
    quit.request();
    // A frame that passes after the request must not lower the flag; here clear() does that.
    engine.frame(0.02);
    EXPECT_TRUE(quit.requested()) << "stays raised until the loop reads it";
    quit.clear();
    EXPECT_FALSE(quit.requested());
}

// Fails each copy, so the test can see share() report the failure both in its result and in the
// toast.
class RefusingClipboard : public Clipboard {
public:
    bool setText(const std::string&) override { return false; }
};

TEST_F(AppSignalsTest, ShareCopiesToTheClipboardAndShowsATimedToast) {
    auto& share = engine.system<Share>();
    struct Case {
        std::string subject, text, clipboard;
    };
    // Subject and text are joined by a newline. With an empty subject the text stands alone, with
    // no blank first line.
    const Case cases[] = {
        {"Roadcrew", "https://example.org/roadcrew", "Roadcrew\nhttps://example.org/roadcrew"},
        {"", "just the link", "just the link"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(share.share(c.subject, c.text));
        // The cast holds only while Share has its RecordingClipboard, so this loop has to run
        // before setClipboard() replaces it.
        EXPECT_EQ(static_cast<RecordingClipboard&>(share.clipboard()).text(), c.clipboard);
        EXPECT_EQ(share.lastSubject(), c.subject);
    }
    EXPECT_TRUE(share.toast().visible);
    EXPECT_EQ(share.toast().message, "Copied to clipboard");

    engine.time().setTimeScale(0);  // counts real time: the menus may be paused
    for (int i = 0; i < 10; ++i) engine.frame(0.1);
    EXPECT_TRUE(share.toast().visible);
    EXPECT_NEAR(share.toast().secondsLeft, Share::kToastSeconds - 1, 1e-3f);
    // Together with the ten frames above this makes 2.1 s, which must exceed kToastSeconds.
    // Raising that constant means running more frames here.
    for (int i = 0; i < 11; ++i) engine.frame(0.1);
    EXPECT_FALSE(share.toast().visible);

    // The first toast has expired by now, so a visible one below can only come from the refused
    // copy.
    share.setClipboard(std::make_unique<RefusingClipboard>());
    EXPECT_FALSE(share.share("Roadcrew", "link"));
    EXPECT_TRUE(share.toast().visible);
    EXPECT_NE(share.toast().message.find("Could not"), std::string::npos);
}

TEST_F(AppSignalsTest, EveryServiceIsRegisteredAndAdded) {
    // A registry of its own, filled only by the call below, while the systems checked at the end
    // come from the fixture's engine.
    Registry registry;
    registerServiceComponents(registry);
    for (const char* name : {"NavigationHud", "NavigationMarker", "MinimapController",
                             "MinimapMarker", "Joystick", "MeshExplosion", "MeshDebris"}) {
        const TypeInfo* t = registry.find(name);
        ASSERT_NE(t, nullptr) << name;
        // A type that is known by name but has no creator would pass the lookup and fail here.
        EXPECT_TRUE(t->create) << name;
    }
    ASSERT_NE(registry.find("MeshExplosion")->method("Explode"), nullptr);
    EXPECT_NE(engine.findSystem<Analytics>(), nullptr);
    EXPECT_NE(engine.findSystem<Advertising>(), nullptr);
    EXPECT_EQ(engine.system<UrlOpener>().mode(), UrlOpener::Mode::RecordOnly);
}

}  // namespace
}  // namespace rc
