// Whole-run measurement of the windowed client: frame time at 1280×720 on the GamePlay
// scene (median and p95 over 600 frames) and the time from process start to the first
// drawn frame of the splash scene. Runs the built roadcrew next to this program; without a
// display it runs it under xvfb-run (Mesa's software renderer).
//
//   build/release/bench/bench_frame_time

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct RunStats {
    double median = 0, p95 = 0, first = 0;
    bool ok = false;
};

std::string roadcrewPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "roadcrew").string();
}

// Runs the client and reads the line it prints after a counted run.
RunStats run(const std::string& args) {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // The game runs from its source tree (its scenes are read from there): the nearest
    // folder above the build that holds them.
    std::filesystem::path source = std::filesystem::path(roadcrewPath()).parent_path();
    while (!source.empty() && source != source.root_path() &&
           !std::filesystem::exists(source / "assets/scenes/splash.yaml"))
        source = source.parent_path();
    std::string cmd = "cd '" + source.string() + "' && SDL_AUDIODRIVER=dummy ";
    if (!display) cmd += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    cmd += "'" + roadcrewPath() +
           "' --save /tmp/roadcrew_bench_frame_time.db --width 1280 --height 720 " + args +
           " 2>/dev/null";
    RunStats s;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return s;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        if (std::sscanf(
                line,
                "frame time: median %lf ms, p95 %lf ms over %*d frames; first frame drawn %lf ms",
                &s.median, &s.p95, &s.first) == 3)
            s.ok = true;
    }
    pclose(p);
    std::remove("/tmp/roadcrew_bench_frame_time.db");
    return s;
}

void GamePlayFrames(benchmark::State& state) {
    RunStats s;
    for (auto _ : state) s = run("--level 0 --frames 600");
    if (!s.ok)
        state.SkipWithError(
            "roadcrew did not report its frame times (is it built with the client?)");
    state.counters["median_ms"] = s.median;
    state.counters["p95_ms"] = s.p95;
}
BENCHMARK(GamePlayFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void SplashFirstFrame(benchmark::State& state) {
    RunStats s;
    for (auto _ : state) s = run("--frames 1");
    if (!s.ok) state.SkipWithError("roadcrew did not report its first frame");
    state.counters["first_frame_ms"] = s.first;
}
BENCHMARK(SplashFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
