/*
 * Turns a YAML text into a BuildConfig, all or nothing, and caches the outcome for the run.
 * buildConfig() fills the cache on demand through loadBuildConfig() and parseBuildConfig(), while
 * useBuildConfigFile() empties it so that the next call reads again. Errors travel as text in the
 * result; only buildConfig() logs them and falls back to empty values.
 */
#include "game/menu/build_config.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>

#include "platform/core/data_path.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/services/url_opener.h"

namespace game {

namespace {

struct Key {
    const char* name;
    std::string BuildConfig::*member;
    bool isLink;
};
// This table drives both the unknown-key check and the reading loop, so a new setting needs a
// member and one row here. isLink picks the check: links go through checkUrl(), other texts must
// only be non-empty.
constexpr Key kKeys[] = {
    {"storePage", &BuildConfig::storePage, true},
    {"developerPage", &BuildConfig::developerPage, true},
    {"privacyPolicy", &BuildConfig::privacyPolicy, true},
    {"shareSubject", &BuildConfig::shareSubject, false},
    {"shareBody", &BuildConfig::shareBody, false},
};

std::string where(const std::string& file, const YAML::Mark& mark) {
    if (mark.line < 0) return file;
    return file + ":" + std::to_string(mark.line + 1);
}

BuildConfigResult failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

// The settings of this run: cached after the first read, forgotten at a program start.
struct Current {
    std::string file = kBuildConfigFile;
    std::optional<BuildConfig> config;
};
rc::ProcessStatic<Current> current_;

}  // namespace

BuildConfigResult parseBuildConfig(std::string_view text, const std::string& fileName) {
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::ParserException& e) {
        return failure(where(fileName, e.mark) + ": not valid YAML: " + e.msg);
    }
    // Empty text loads as a null node, not a map, and is refused here.
    if (!root.IsMap()) return failure(fileName + ": expected a map of settings");

    // Unknown keys are refused before missing ones are looked for, so a misspelt key is reported
    // by its own name and line.
    for (const auto& entry : root) {
        const std::string key = entry.first.Scalar();
        bool known = false;
        for (const Key& k : kKeys) known = known || key == k.name;
        if (!known)
            return failure(where(fileName, entry.first.Mark()) + ": " + key + ": unknown setting");
    }

    BuildConfig config;
    for (const Key& k : kKeys) {
        const YAML::Node node = root[k.name];
        if (!node) return failure(fileName + ": " + k.name + ": missing");
        if (!node.IsScalar())
            return failure(where(fileName, node.Mark()) + ": " + k.name + ": expected text");
        std::string value = node.Scalar();
        if (k.isLink) {
            if (std::string why = rc::UrlOpener::checkUrl(value); !why.empty())
                return failure(where(fileName, node.Mark()) + ": " + k.name + ": " + why);
        } else if (value.empty()) {
            return failure(where(fileName, node.Mark()) + ": " + k.name + ": empty");
        }
        config.*k.member = std::move(value);
    }
    return {std::move(config), {}};
}

BuildConfigResult loadBuildConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseBuildConfig(text.str(), path);
}

const BuildConfig& buildConfig() {
    static const BuildConfig empty;
    Current& c = current_.get();
    if (!c.config) {
        BuildConfigResult loaded = loadBuildConfig(rc::dataPath(c.file));
        if (!loaded.config) {
            rc::log(rc::LogLevel::Warning, "build settings", loaded.error);
            // Storing the empty settings marks the file as read, so a bad file is neither read nor
            // logged again on later calls.
            loaded.config = BuildConfig{};
        }
        c.config = std::move(loaded.config);
    }
    // The reference points into the cache: useBuildConfigFile() destroys that object, so don't
    // hold the reference across such a call.
    return c.config ? *c.config : empty;
}

void useBuildConfigFile(std::string path) {
    Current& c = current_.get();
    c.file = std::move(path);
    c.config.reset();
}

}  // namespace game
