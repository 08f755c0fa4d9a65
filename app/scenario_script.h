#pragma once
// Scenario files: plain text, one command a line, `#` comments (see docs/scenarios.md).
// This file only reads them into commands; scenario_runner runs them.

#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct ScenarioCommand {
    int line = 0;                   ///< 1-based line in the file
    std::string verb;               ///< "click", "expect", ...
    std::vector<std::string> args;  ///< the words after the verb, quotes removed
    std::vector<bool> quoted;       ///< per arg: was it written in double quotes
    std::string text;               ///< the whole line as written, for messages
};

struct ScenarioScript {
    std::string file;
    std::vector<ScenarioCommand> commands;
};

struct ScenarioParse {
    ScenarioScript script;
    std::string error;  ///< "file:line: what is wrong", empty when the file was read
};

/// Splits one line into words; double quotes group words and allow \" and \\ inside.
/// Returns false (with a message) on an unterminated quote.
bool splitScenarioLine(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted, std::string& error);

/// The largest scenario file read, in bytes.
constexpr size_t kMaxScenarioBytes = size_t{1} << 20;

/// Reads a scenario file from disk: a regular file of at most kMaxScenarioBytes, else an
/// error naming the file and why.
ScenarioParse readScenarioFile(const std::string& path);
/// Reads scenario text (tests); `file` is used in messages.
ScenarioParse parseScenario(const std::string& text, const std::string& file);

}  // namespace app
