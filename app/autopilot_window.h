#pragma once
// `roadcrew autopilot --level N --window`: the autopilot's plan played in the game window,
// the client drawing every frame. With --screenshot PREFIX it saves PREFIX_NN.png after
// each step, to look at each stage of the run. Included by main.cpp only where the
// client is built.

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/autopilot.h"
#include "app/autopilot_campaign.h"
#include "app/client/window.h"
#include "app/recording.h"
#include "platform/render/screenshot.h"
#include "platform/store/settings_store.h"

namespace app {

inline int runAutopilotInWindow(const Options& options) {
    Client client;
    Client::Config config;
    config.width = options.width.value_or(1280);
    config.height = options.height.value_or(720);
    config.savePath = options.savePath ? *options.savePath : ":memory:";
    config.vsync = false;  // fixed 1/60 s frames, as fast as the machine draws them
    config.audio = false;
    config.launchUrls = false;
    std::string error;
    if (!client.open(config, error)) {
        std::cerr << "roadcrew: " << error << "\n";
        return 1;
    }
    // The client's session simulates with Bullet already.
    rc::render::Picture picture;
    PilotHooks hooks;
    hooks.clientMovesWalker = true;
    hooks.frame = [&](double seconds) { client.frame(seconds); };
    if (options.screenshot) {
        hooks.afterStep = [&](const PlanStep&, int index) {
            // The moment the step ended, drawn again: no frame runs that a headless run
            // would not, so the pictures show the run ctest plays.
            client.redraw(&picture);
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_%02d.png", index);
            std::string e;
            if (!rc::render::writePng(*options.screenshot + suffix, picture, e))
                std::cerr << "roadcrew: " << e << "\n";
        };
    }
    Recorder recorder;
    if (options.record) {
        if (!recorder.open(*options.record, client.session(), error)) {
            std::cerr << "roadcrew: " << error << "\n";
            return 1;
        }
        client.record(&recorder);
        hooks.onInput = [&](const rc::InputEvent& e) { recorder.input(e); };
        hooks.onStart = [&](int level) { recorder.start({level < 0, std::max(level, 0)}); };
    }
    const int status = options.campaign
                           ? playCampaign(client.session(), options, std::cout, hooks)
                           : playAutopilot(client.session(), options, std::cout, hooks);
    if (options.record) {
        client.record(nullptr);
        if (!recorder.finish(client.session(), error)) {
            std::cerr << "roadcrew: " << error << "\n";
            return 1;
        }
        std::cout << "autopilot: recorded to " << *options.record << "\n";
    }
    return status;
}

}  // namespace app
