// Whole-run measurement of the windowed client: frame time at 1280x720 on the GamePlay
// scene (median and p95 over 600 frames, the median of five runs) — against an older build when
// ROADCREW_FRAME_BASELINE names its checkout (a folder with build/release/roadcrew and its
// assets): the two then run in turns and ratio_to_baseline is the median of the turns'
// ratios of median frame times. The frames are mission 1's start, its view still; this build
// draws the sun's shadow map only when the view or a caster moves, so a third run in each turn
// draws it every frame (ROADCREW_SUN_MAP_EVERY_FRAME), as while driving, for
// moving_median_ms and moving_ratio_to_baseline. Then the start-up: the time from starting the
// process to its first presented splash frame, against the same time of a program that only
// opens an SDL2 + OpenGL window and presents one cleared frame (bench_empty_window), both
// started from here in the same run, taken in turns (ratio_to_empty is the median of the
// turns' ratios). The time runs until the program's line after that frame reaches this
// process, so the loader, the statics and everything before the first frame count.
// Without a display it starts one Xvfb (Mesa's software renderer) for the whole run.
//
//   build/release/bench/bench_frame_time
//   ROADCREW_FRAME_BASELINE=/path/to/older/checkout build/release/bench/bench_frame_time

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RunStats {
    double median = 0, p95 = 0, first = 0;
    double untilLine = 0;  // ms from the start of the process to its line
    bool ok = false;
};

std::string roadcrewPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "roadcrew").string();
}

/// One Xvfb for the whole run when there is no display, so no start of a server is timed.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        size_t got = 0;
        while (got + 1 < sizeof number) {
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            if (std::strchr(number, '\n')) break;
        }
        close(fds[0]);
        if (got > 0) {
            std::string display = ":";
            display.append(number, std::strcspn(number, "\n"));
            setenv("DISPLAY", display.c_str(), 1);
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

void needDisplay() {
    static VirtualDisplay display;
}

/// The folder above the build that holds the game's scenes: the game runs from there.
std::string sourceDir() {
    std::filesystem::path source = std::filesystem::path(roadcrewPath()).parent_path();
    while (!source.empty() && source != source.root_path() &&
           !std::filesystem::exists(source / "assets/scenes/splash.yaml"))
        source = source.parent_path();
    return source.string();
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Runs a program from `dir` and reads its lines; `untilLine` is when `marker` arrived.
// `environment` is put before the program ("NAME=value ...").
RunStats runProgram(const std::string& program, const std::string& args, const char* marker,
                    const std::string& dir = sourceDir(), const std::string& environment = "") {
    needDisplay();
    const std::string cmd = "cd '" + dir + "' && SDL_AUDIODRIVER=dummy " + environment + " exec '" +
                            program + "' " + args + " 2>/dev/null";
    RunStats s;
    const auto began = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return s;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        if (std::strstr(line, marker) && s.untilLine == 0) s.untilLine = msSince(began);
        if (std::sscanf(
                line,
                "frame time: median %lf ms, p95 %lf ms over %*d frames; first frame drawn %lf ms",
                &s.median, &s.p95, &s.first) == 3)
            s.ok = true;
    }
    s.ok = pclose(p) == 0 && s.untilLine > 0 && (s.ok || std::strcmp(marker, "frame time") != 0);
    return s;
}

// The game of this build, or of the checkout `dir` when it is given.
RunStats runGame(const std::string& args, const std::string& dir = "",
                 const std::string& environment = "") {
    const std::string program = dir.empty() ? roadcrewPath() : dir + "/build/release/roadcrew";
    RunStats s = runProgram(
        program, "--save /tmp/roadcrew_bench_frame_time.db --width 1280 --height 720 " + args,
        "frame time", dir.empty() ? sourceDir() : dir, environment);
    std::remove("/tmp/roadcrew_bench_frame_time.db");
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void GamePlayFrames(benchmark::State& state) {
    const char* baseline = std::getenv("ROADCREW_FRAME_BASELINE");
    std::vector<double> ours, p95, moving, theirs, ratio, movingRatio;
    for (auto _ : state) {
        const RunStats s = runGame("--level 0 --frames 600");
        const RunStats m = runGame("--level 0 --frames 600", "", "ROADCREW_SUN_MAP_EVERY_FRAME=1");
        if (!s.ok || !m.ok) {
            state.SkipWithError(
                "roadcrew did not report its frame times (is it built with the client?)");
            return;
        }
        ours.push_back(s.median);
        p95.push_back(s.p95);
        moving.push_back(m.median);
        if (!baseline || !*baseline) continue;
        const RunStats b = runGame("--level 0 --frames 600", baseline);
        if (!b.ok) {
            state.SkipWithError("the baseline build did not report its frame times");
            return;
        }
        theirs.push_back(b.median);
        ratio.push_back(s.median / b.median);
        movingRatio.push_back(m.median / b.median);
    }
    state.counters["median_ms"] = median(ours);
    state.counters["p95_ms"] = median(p95);
    state.counters["moving_median_ms"] = median(moving);
    if (!ratio.empty()) {
        state.counters["baseline_median_ms"] = median(theirs);
        state.counters["ratio_to_baseline"] = median(ratio);
        state.counters["moving_ratio_to_baseline"] = median(movingRatio);
    }
}
BENCHMARK(GamePlayFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

void SplashFirstFrame(benchmark::State& state) {
#ifdef ROADCREW_EMPTY_WINDOW
    std::vector<double> game, empty, ratio;
    for (auto _ : state) {
        const RunStats e = runProgram(ROADCREW_EMPTY_WINDOW, "", "first frame presented");
        const RunStats g = runGame("--frames 1");
        if (!e.ok || !g.ok) {
            state.SkipWithError("a program did not report its first frame");
            return;
        }
        empty.push_back(e.untilLine);
        game.push_back(g.untilLine);
        ratio.push_back(g.untilLine / e.untilLine);
    }
    state.counters["game_ms"] = median(game);
    state.counters["empty_window_ms"] = median(empty);
    state.counters["ratio_to_empty"] = median(ratio);
#else
    for (auto _ : state) {
    }
    state.SkipWithError("built without the client: no empty-window program to compare with");
#endif
}
BENCHMARK(SplashFirstFrame)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
