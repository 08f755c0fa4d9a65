// Fuzzes the scenario parser: any text is commands or one error naming its line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::ScenarioParse r = app::parseScenario(text, "fuzz.scn");
    if (!r.error.empty() && r.error.rfind("fuzz.scn:", 0) != 0) __builtin_trap();
    // A quoted "" makes an empty verb, which the runner reports as an unknown command.
    for (const app::ScenarioCommand& c : r.script.commands)
        if (c.line < 1 || c.args.size() != c.quoted.size()) __builtin_trap();
    return 0;
}
