// Whole autopilot runs of missions 0 and 5, headless on real physics: how many simulated
// seconds a wall second plays (counter "sim_x_realtime") and the process's peak resident
// memory ("peak_MB"). Each iteration is one full run from the level's start to its
// success dialog on a fresh in-memory save. As in the game between missions, a scene
// loaded before is kept: after the first iteration a run's load reads its files back,
// compares them and builds the objects. `roadcrew autopilot --level N` prints the figure of
// a first run in a new process, scene files parsed from scratch.

#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>

#include "app/autopilot.h"
#include "app/session.h"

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

}  // namespace

BENCHMARK(AutopilotMission)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
