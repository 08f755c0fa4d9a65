#pragma once
// `roadcrew replay FILE --window`: a recorded play given again in the game window, the
// client drawing every frame at the recorded frame times. Included by main.cpp only where
// the client is built.

#include <iostream>
#include <variant>

#include "app/client/window.h"
#include "app/recording.h"

namespace app {

inline int runReplayInWindow(const Options& options) {
    Recording recording;
    std::string error;
    if (!readRecording(options.replayFile, recording, error)) {
        std::cerr << "roadcrew: " << error << "\n";
        return 2;
    }
    Client client;
    Client::Config config;
    config.width = options.width.value_or(1280);
    config.height = options.height.value_or(720);
    for (const RecordedLine& line : recording.lines)
        if (const auto* s = std::get_if<RecordedScreen>(&line)) {
            config.width = static_cast<int>(s->width);
            config.height = static_cast<int>(s->height);
            break;
        }
    config.savePath = ":memory:";
    config.vsync = false;
    config.audio = false;
    config.launchUrls = false;
    if (!client.open(config, error)) {
        std::cerr << "roadcrew: " << error << "\n";
        return 1;
    }
    ReplayHooks hooks;
    hooks.frame = [&](double seconds) { client.frame(seconds); };
    const ReplayResult r =
        replay(client.session(), client.input(), recording, options.replayFile, hooks);
    if (!r.ok) {
        std::cout << "replay: FAILED: " << r.error << "\n";
        return 1;
    }
    std::cout << "replay: " << r.frames << " frames in the window, as recorded\n";
    return 0;
}

}  // namespace app
