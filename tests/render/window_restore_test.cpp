// The window opens at the size and the full-screen state the last session saved; a run
// that asks for a size, or a save with a size no window could have, keeps the size asked.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/client/window.h"
#include "platform/store/settings_store.h"

namespace rc::render::test {

TEST(WindowRestore, TheSavedSizeAndFullScreenOpenAtTheNextStart) {
    if (chdir(ROADCREW_SOURCE_DIR) != 0) GTEST_SKIP() << "no source tree";
    const std::string save =
        ::testing::TempDir() + "window_restore_" + std::to_string(getpid()) + ".db";
    struct Case {
        const char* what;
        int savedW, savedH, savedFull;
        bool remember;
        int wantW, wantH;
        bool wantFull;
    };
    const Case cases[] = {
        {"the size saved", 1000, 640, 0, true, 1000, 640, false},
        {"full screen saved", 1000, 640, 1, true, 0, 0, true},
        {"a size asked for wins", 1000, 640, 1, false, 900, 600, false},
        {"a size no window has", 100, 50, 0, true, 900, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(save.c_str());
        {
            SettingsStore store(save);
            store.setInt("window_width", c.savedW);
            store.setInt("window_height", c.savedH);
            store.setInt("window_fullscreen", c.savedFull);
        }
        app::Client client;
        app::Client::Config config;
        config.width = 900;
        config.height = 600;
        config.savePath = save;
        config.vsync = false;
        config.launchUrls = false;
        config.rememberWindow = c.remember;
        std::string error;
        ASSERT_TRUE(client.open(config, error)) << error;
        for (int i = 0; i < 5; ++i) client.frame(1.0 / 60);
        if (c.wantW) {  // full screen takes what the screen and its window manager give
            EXPECT_EQ(client.width(), c.wantW);
            EXPECT_EQ(client.height(), c.wantH);
        }
        const bool full =
            SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        EXPECT_EQ(full, c.wantFull);
    }
    std::remove(save.c_str());
}

}  // namespace rc::render::test
