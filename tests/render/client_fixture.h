#pragma once
// A windowed client for tests: a 1280×720 window (under Xvfb in ./test), silent audio
// device, a fresh save, fixed 1/60 s frames; helpers to press at a widget like a mouse.

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <string>

#include "app/client/window.h"
#include "platform/core/engine.h"
#include "platform/render/screenshot.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rc::render::test {

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (chdir(ROADCREW_SOURCE_DIR) != 0) GTEST_SKIP() << "no source tree";
        // The process id keeps two test runs on one machine off each other's files.
        save_ = ::testing::TempDir() + "render_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        std::remove(save_.c_str());
        app::Client::Config c;
        c.savePath = save_;
        c.vsync = false;
        c.launchUrls = false;
        std::string error;
        ASSERT_TRUE(client_.open(c, error)) << error;
    }
    void TearDown() override { std::remove(save_.c_str()); }

    Engine& engine() { return client_.session().engine(); }

    void frames(int n, Picture* last = nullptr) {
        for (int i = 0; i < n; ++i) client_.frame(1.0 / 60, i == n - 1 ? last : nullptr);
    }
    /// Runs frames until `done` holds (at most `limit`); false if it never did.
    template <class F>
    bool until(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            client_.frame(1.0 / 60);
        }
        return done();
    }

    /// The live button on the active object of that name, or nullptr.
    Button* button(const char* name) {
        Object* o = engine().find(name);
        return o ? o->getComponent<Button>() : nullptr;
    }
    Rect rectOf(const char* name) {
        Object* o = engine().find(name);
        const auto* rt = o ? o->getComponent<RectTransform>() : nullptr;
        return rt ? rt->screenRect() : Rect{};
    }

    /// A real mouse event through SDL's queue, as a player's hand makes it.
    static void mouse(Vec2 p, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.which = 0;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    /// Presses and lets go of a button by mouse over a few frames; false if it cannot be
    /// reached (hidden, covered, not there).
    bool tap(const char* name) {
        Button* b = button(name);
        auto* ui = engine().findSystem<UiSystem>();
        if (!b || !ui || !ui->canReach(*b)) return false;
        const Vec2 p = reachablePoint(*b);
        mouse(p, true);
        frames(2);
        mouse(p, false);
        frames(2);
        return true;
    }
    Vec2 reachablePoint(const Button& b) {
        const auto* rt = b.object().getComponent<RectTransform>();
        return rt ? rt->screenRect().center() : Vec2{0, 0};
    }

    app::Client client_;
    std::string save_;
};

}  // namespace rc::render::test
