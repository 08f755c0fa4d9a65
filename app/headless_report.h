#pragma once
// What the headless runner prints: one plain line for each thing a player would see
// change — the scene, every on-screen text once it has settled (a typed objective once it
// is complete, each hint, the countdown as it ticks), each of the level controller's
// dialogs as it opens, and the verdict.

#include <map>
#include <ostream>
#include <string>

#include "platform/core/engine.h"

namespace app {

class HeadlessReport {
public:
    explicit HeadlessReport(std::ostream& out) : out_(out) {}

    /// Looks at the scene after a frame; prints what changed.
    void observe(rc::Engine& engine, const std::string& sceneName);

private:
    struct Seen {
        std::string text;     // what is on screen now
        std::string printed;  // what was last printed
        std::string initial;  // what the scene loaded with: labels that never change stay quiet
        bool known = false;
        int stableFrames = 0;
        bool visible = false;
    };
    std::ostream& out_;
    std::string scene_;
    std::map<std::string, Seen> texts_;    // by object path
    std::map<std::string, bool> dialogs_;  // the level controller's panels, open or not
};

}  // namespace app
