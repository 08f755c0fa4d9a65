#include "app/headless.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"

namespace app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}

int runHeadless(const Options& options) {
    rc::resetProcessState();
    rc::Engine engine;
    std::printf("roadcrew headless: running");
    if (options.frames) std::printf(" for %ld frames", *options.frames);
    if (options.seconds) std::printf(" for %g game seconds", *options.seconds);
    std::printf("\n");
    long frame = 0;
    for (;;) {
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && engine.time().timePrecise() >= *options.seconds - 1e-9) break;
        if (!options.frames && !options.seconds && frame >= 60) break;  // a second, by default
        engine.frame(kFrameSeconds);
        ++frame;
    }
    std::printf("roadcrew headless: stopped after %ld frames, %.2f game seconds\n", frame,
                engine.time().timePrecise());
    return 0;
}

}  // namespace app
