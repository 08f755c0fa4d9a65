/*
 * Plays the game by pressing random reachable buttons for a set game time, then prints a summary.
 * The run loop gets two callbacks: press makes the random choices, and afterFrame counts failed
 * loads and replaces the session when the game has asked to quit. Both work on the one session
 * pointer, and the loop must be handed the new session after each replacement. A single seeded
 * generator makes the choices, so the order of its draws is part of what a seed means.
 */
#include "app/random_play.h"

#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "app/run_loop.h"
#include "app/session.h"
#include "platform/services/back_key.h"
#include "platform/services/quit_request.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace app {

namespace {

constexpr double kDefaultSeconds = 120.0;

// Every button a player could press now: live, interactable and not covered.
std::vector<rc::Button*> reachableButtons(rc::Engine& engine) {
    std::vector<rc::Button*> found;
    auto& ui = engine.system<rc::UiSystem>();
    // A std::function, because the lambda has to call itself. An inactive or destroyed object ends
    // the walk for its whole subtree. Buttons come out in tree order, so the same draw picks the
    // same button in the same scene.
    std::function<void(rc::Object&)> walk = [&](rc::Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* b = o.getComponent<rc::Button>(); b && b->acceptsInput() && ui.canReach(*b))
            found.push_back(b);
        for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    for (auto& root : engine.roots()) walk(*root);
    return found;
}

}  // namespace

int runRandomPlay(const Options& options, std::ostream& out) {
    const std::string save = options.savePath ? *options.savePath : ":memory:";
    std::unique_ptr<Session> session;
    // A press on "quit" ends the program; the player starts it again, on the same save.
    auto start = [&]() {
        // The old session has to go first: make_unique would otherwise build the new one while the
        // old one still existed with the same save.
        session.reset();
        session = std::make_unique<Session>(save, buildScenes(), Physics::Simulated);
        std::string error;
        if (!(options.level ? session->startLevel(*options.level, error)
                            : session->launch(error))) {
            std::cerr << "roadcrew: " << error << "\n";
            return false;
        }
        return true;
    };
    if (!start()) return 2;
    // The caller must have set options.random. Only the low 32 bits count: where long can hold it,
    // seed 4294967297 plays as seed 1.
    std::mt19937 random(static_cast<uint32_t>(*options.random));
    // True once in oneIn calls on average. Each call draws from the generator, so adding, removing
    // or moving one changes what existing seeds play.
    auto chance = [&random](int oneIn) {
        return std::uniform_int_distribution<int>(1, oneIn)(random) == 1;
    };
    const double seconds = options.seconds ? *options.seconds : kDefaultSeconds;
    long presses = 0, failedLoads = 0, quits = 0;
    StopRules rules;
    rules.frames = RunLoop::framesIn(seconds);
    RunLoop loop(*session);
    auto press = [&] {
        rc::Engine& engine = session->engine();
        if (chance(6)) {
            std::vector<rc::Button*> buttons = reachableButtons(engine);
            // Held buttons (a pedal, a lever) are let go after a while.
            for (rc::Button* b : buttons)
                if (b->pressed() && chance(4)) b->release();
            // With no buttons, size() - 1 would wrap round to the largest size_t.
            if (!buttons.empty()) {
                rc::Button* b =
                    buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random)];
                // Counts the pick, even when the button is already held and nothing more happens
                // to it.
                ++presses;
                if (chance(2))
                    b->click();
                else if (!b->pressed())
                    b->press();
            }
        }
        if (chance(600)) engine.system<rc::BackKey>().press();
    };
    bool startFailed = false;
    auto afterFrame = [&] {
        if (session->takeLoadFailure()) ++failedLoads;
        if (session->engine().system<rc::QuitRequest>().requested()) {
            ++quits;
            if (!start()) startFailed = true;
            // Even after a failed start, session points to the newly built one, so the reference
            // is valid; startFailed then ends the run through rules.until.
            loop.setSession(*session);
        }
    };
    rules.until = [&] { return startFailed; };
    loop.run(rules, press, afterFrame);
    if (startFailed) return 2;
    const long frames = loop.frames();
    out << "random: "
        << (options.level ? "level " + std::to_string(*options.level) : std::string("launch"))
        << " seed " << *options.random << ": " << frames << " frames, " << presses << " presses, "
        << quits << " quits, ended in " << session->sceneName() << ", " << failedLoads
        << " failed loads\n";
    return failedLoads == 0 ? 0 : 1;
}

}  // namespace app
