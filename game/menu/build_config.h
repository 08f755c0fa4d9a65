#pragma once
// The settings of the build that the menus use: the three links (the game's store page,
// the developer's page, the privacy policy) and the share subject and text. They live in
// one YAML file, assets/config/build.yaml, so a build changes them without touching code:
//
//   storePage: https://...
//   developerPage: https://...
//   privacyPolicy: https://...
//   shareSubject: Roadcrew
//   shareBody: "Build the road! https://..."
//
// Every key is required; links must be absolute http(s) links. A file that is missing or
// wrong is reported once, naming the file and the key, and then none of its values are
// used (the link buttons do nothing, the share texts are empty) — the game runs on.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct BuildConfig {
    std::string storePage;
    std::string developerPage;
    std::string privacyPolicy;
    std::string shareSubject;
    std::string shareBody;
};

/// The file the game reads, relative to the working folder (the install's root).
inline constexpr const char* kBuildConfigFile = "assets/config/build.yaml";

struct BuildConfigResult {
    std::optional<BuildConfig> config;  ///< set when the file is good
    std::string error;                  ///< "file:line: key: what is wrong" otherwise
};

/// Reads the settings from YAML text; `fileName` names it in errors.
BuildConfigResult parseBuildConfig(std::string_view text, const std::string& fileName);
/// Reads the file at `path`.
BuildConfigResult loadBuildConfig(const std::string& path);

/// The build's settings: kBuildConfigFile, read on first use in each run of the program (a
/// bad file is reported to stderr and gives empty values).
const BuildConfig& buildConfig();
/// Uses another file from now on in this run (tests, tools); read at the next buildConfig().
void useBuildConfigFile(std::string path);

}  // namespace game
