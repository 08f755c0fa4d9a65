// Whole autopilot runs of missions 0 and 5, headless on real physics: how many simulated
// seconds a wall second plays (counter "sim_x_realtime") and the process's peak resident
// memory ("peak_MB"). Each iteration is one full run from the level's start to its
// success dialog on a fresh in-memory save. As in the game between missions, a scene
// loaded before is kept: after the first iteration a run's load reads its files back,
// compares them and builds the objects. `roadcrew autopilot --level N` prints the figure of
// a first run in a new process, its scene read compiled from disk or parsed from its files.
//
// The campaign (every mission through mission selection, menus and loads included) runs
// both ways in one program: in this process on a fresh session each iteration, and as a
// whole cold `roadcrew autopilot --campaign` process, timed from start to exit. Missions 0
// and 5 run as whole cold processes too (MissionWholeProcess), timed the same way. A whole
// process runs two ways, its last argument: /0 with its compiled scenes already on disk (a
// folder of the benchmark's own, filled by one untimed run first), /1 filling an empty
// folder on every run, as a first start after an update does.
//
// MissionPhysicsShare/N plays mission N once with the physics timed and reports the
// engine's own work in its fixed steps against Bullet's inside the same steps
// (engine_share_pct: the scene into Bullet, poses back, pairs out of the manifolds and
// their filtering and diff; the hooks' own work is not the engine's), and the reports'
// dispatch with the hooks' work in it (dispatch_pct), both against Bullet's time. Bullet's
// time is its step and the detection at the step's final poses, whose first part is the
// new boxes of the triggers that ride on moved bodies (Bullet would work them out there
// itself). The engine's work per step is split into sync_in_us (the scene into Bullet),
// sync_out_us (poses back, riders placed), pairs_us (pairs out of the manifolds),
// sorting_us (filter and diff) and rest_us (the step's other bookkeeping). The clock the
// steps read costs a few nanoseconds a read, and what the reads cost is left out of both
// sides (platform/physics/step_clock.h).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/autopilot.h"
#include "app/autopilot_campaign.h"
#include "app/session.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics_world.h"

namespace {

void AutopilotMission(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const app::PlanParse plan = app::readPlanFile(app::planPathForLevel(level));
    if (!plan.error.empty()) {
        state.SkipWithError(plan.error.c_str());
        return;
    }
    double simulated = 0;
    for (auto _ : state) {
        app::Session session(":memory:", app::buildScenes(), app::Physics::Simulated);
        std::ostringstream log;
        const app::AutopilotResult r = app::runPlan(session, plan.plan, log);
        if (!r.success) {
            state.SkipWithError(r.failure.c_str());
            return;
        }
        simulated += r.simulatedSeconds;
    }
    state.counters["sim_seconds"] =
        benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = static_cast<double>(app::peakMemoryKb()) / 1024.0;
}

void MissionPhysicsShare(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const app::PlanParse plan = app::readPlanFile(app::planPathForLevel(level));
    if (!plan.error.empty()) {
        state.SkipWithError(plan.error.c_str());
        return;
    }
    rc::PhysicsWorld::Timing world;
    rc::BulletBackend::Timing bullet;
    for (auto _ : state) {
        app::Session session(":memory:", app::buildScenes(), app::Physics::Simulated);
        auto& physics = session.engine().system<rc::PhysicsWorld>();
        auto& backend = static_cast<rc::BulletBackend&>(*physics.backend());
        physics.setTiming(true);
        backend.setTiming(true);
        std::ostringstream log;
        const app::AutopilotResult r = app::runPlan(session, plan.plan, log);
        if (!r.success) {
            state.SkipWithError(r.failure.c_str());
            return;
        }
        world = physics.timing();
        bullet = backend.timing();
    }
    const double inBullet = bullet.bullet;
    const double engine = world.backend - inBullet + world.sorting;
    state.counters["steps"] = static_cast<double>(world.steps);
    state.counters["bullet_us"] = inBullet / static_cast<double>(world.steps) * 1e6;
    state.counters["engine_us"] = engine / static_cast<double>(world.steps) * 1e6;
    state.counters["engine_share_pct"] = 100.0 * engine / inBullet;
    state.counters["dispatch_pct"] = 100.0 * world.dispatch / inBullet;
    const double perStep = 1e6 / static_cast<double>(world.steps);
    state.counters["sync_in_us"] = bullet.syncIn * perStep;
    state.counters["sync_out_us"] = bullet.syncOut * perStep;
    state.counters["pairs_us"] = bullet.pairs * perStep;
    state.counters["sorting_us"] = world.sorting * perStep;
    state.counters["rest_us"] =
        (world.backend - bullet.syncIn - bullet.bullet - bullet.syncOut - bullet.pairs) * perStep;
}

// A folder of compiled scenes for whole-process runs, removed with the benchmark.
class SceneCacheDir {
public:
    SceneCacheDir() {
        char name[] = "/tmp/roadcrew-bench-cache-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~SceneCacheDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    SceneCacheDir(const SceneCacheDir&) = delete;
    SceneCacheDir& operator=(const SceneCacheDir&) = delete;

    bool ok() const { return !path_.empty(); }
    /// Empties the folder, as a process meets it after an update.
    void empty() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }
    /// `args` run by the shell with the compiled scenes in this folder.
    std::string command(const std::string& args) const {
        return "ROADCREW_SCENE_CACHE='" + path_ + "' " ROADCREW_BINARY " " + args + " 2>&1";
    }

private:
    std::string path_;
};

// What a whole process printed that the benchmarks read.
struct ProcessRun {
    bool started = false;
    double simulated = 0;
    bool won = false;  // "autopilot: mission N succeeded"
    int missionsWon = 0;
    long peakMb = 0;
};

ProcessRun runProcess(const std::string& command) {
    ProcessRun run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    run.started = true;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        double s = 0;
        int n = 0;
        // "autopilot: S simulated seconds in W s (...)"
        if (std::sscanf(line, "autopilot: %lf simulated", &s) == 1) run.simulated += s;
        if (std::strstr(line, "succeeded")) run.won = true;
        // "campaign: N of 25 missions won; S simulated seconds in W s (...), peak memory M MB"
        if (std::sscanf(line, "campaign: %d of %*d missions won; %lf simulated", &n, &s) == 2) {
            run.simulated += s;
            run.missionsWon = n;
            if (const char* m = std::strstr(line, "peak memory "))
                std::sscanf(m, "peak memory %ld", &run.peakMb);
        }
    }
    pclose(p);
    return run;
}

// Times whole processes of `args`, each from its start to its exit; `filling` empties the
// compiled scenes before each run (untimed), else one untimed run fills them first.
template <class Check>
void timeWholeProcesses(benchmark::State& state, const std::string& args, bool filling,
                        Check check) {
    SceneCacheDir cache;
    if (!cache.ok()) {
        state.SkipWithError("cannot make a folder for the compiled scenes");
        return;
    }
    const std::string command = cache.command(args);
    if (!filling) runProcess(command);
    double simulated = 0;
    for (auto _ : state) {
        if (filling) {
            state.PauseTiming();
            cache.empty();
            state.ResumeTiming();
        }
        const ProcessRun run = runProcess(command);
        if (!run.started) {
            state.SkipWithError("cannot start roadcrew");
            return;
        }
        if (const char* error = check(run)) {
            state.SkipWithError(error);
            return;
        }
        simulated += run.simulated;
    }
    state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

// A whole `roadcrew autopilot --level N` process, timed from start to exit.
void MissionWholeProcess(benchmark::State& state) {
    timeWholeProcesses(
        state, "autopilot --level " + std::to_string(state.range(0)), state.range(1) != 0,
        [](const ProcessRun& run) { return run.won ? nullptr : "the mission was not won"; });
}

}  // namespace

void CampaignInProcess(benchmark::State& state) {
    double simulated = 0;
    int won = 0;
    for (auto _ : state) {
        app::Session session(":memory:", app::buildScenes(), app::Physics::Simulated);
        std::ostringstream log;
        const app::CampaignResult r = app::runCampaign(session, 0, log);
        simulated += r.simulatedSeconds;
        won = r.won();
    }
    state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["missions_won"] = won;
    state.counters["peak_MB"] = static_cast<double>(app::peakMemoryKb()) / 1024.0;
}

// The whole process: start, every mission, exit.
void CampaignWholeProcess(benchmark::State& state) {
    int won = 0;
    long peakMb = 0;
    timeWholeProcesses(state, "autopilot --campaign", state.range(0) != 0,
                       [&](const ProcessRun& run) -> const char* {
                           won = run.missionsWon;
                           peakMb = std::max(peakMb, run.peakMb);
                           return nullptr;
                       });
    state.counters["missions_won"] = won;
    state.counters["peak_MB"] = static_cast<double>(peakMb);
}

BENCHMARK(AutopilotMission)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MissionPhysicsShare)->DenseRange(0, 24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MissionWholeProcess)
    ->ArgsProduct({{0, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CampaignInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(CampaignWholeProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
