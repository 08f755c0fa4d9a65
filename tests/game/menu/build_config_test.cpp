// The build's settings file: what a good file gives, and how a bad one is reported.

#include "game/menu/build_config.h"

#include <gtest/gtest.h>

namespace {

using game::parseBuildConfig;

constexpr const char* kGood = R"(storePage: https://store.example.com/apps/x
developerPage: https://store.example.com/dev
privacyPolicy: http://example.com/privacy
shareSubject: Title
shareBody: "Play it: https://store.example.com/apps/x"
)";

TEST(BuildConfig, AGoodFileGivesEveryValue) {
    auto r = parseBuildConfig(kGood, "build.yaml");
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_EQ(r.config->storePage, "https://store.example.com/apps/x");
    EXPECT_EQ(r.config->developerPage, "https://store.example.com/dev");
    EXPECT_EQ(r.config->privacyPolicy, "http://example.com/privacy");
    EXPECT_EQ(r.config->shareSubject, "Title");
    EXPECT_EQ(r.config->shareBody, "Play it: https://store.example.com/apps/x");
}

TEST(BuildConfig, TheShippedFileIsGood) {
    // The wording of the shipped file may change freely; it has to parse and have a share subject.
    auto r = game::loadBuildConfig(std::string(ROADCREW_SOURCE_DIR) + "/" + game::kBuildConfigFile);
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_FALSE(r.config->shareSubject.empty());
}

TEST(BuildConfig, ABadFileNamesTheFileAndTheKeyAndGivesNothing) {
    struct Case {
        std::string text;
        std::string error;  // what the message must hold, after "cfg.yaml"
    };
    const std::string good = kGood;
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        // Changes the first match only. The text sought must occur in the good file, because
        // replace throws when find returns npos.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Case cases[] = {
        {replace("privacyPolicy: http://example.com/privacy\n", ""),
         "cfg.yaml: privacyPolicy: missing"},
        {replace("https://store.example.com/dev", "javascript:alert(1)"),
         "cfg.yaml:2: developerPage: only http"},
        {replace("https://store.example.com/apps/x\n", "file:///etc/passwd\n"),
         "cfg.yaml:1: storePage:"},
        {replace("https://store.example.com/dev", "https://"),
         "developerPage: the link has no host"},
        {replace("shareSubject: Title", "shareSubject: [a, b]"),
         "cfg.yaml:4: shareSubject: expected text"},
        {replace("shareSubject: Title", "shareSubject: \"\""), "shareSubject: empty"},
        {good + "storePgae: https://x.example.com\n", "cfg.yaml:6: storePgae: unknown setting"},
        {"storePage: [unclosed\n", "cfg.yaml:"},
        {"- a list\n", "cfg.yaml: expected a map"},
        {"", "cfg.yaml: expected a map"},
    };
    for (const Case& c : cases) {
        auto r = parseBuildConfig(c.text, "cfg.yaml");
        EXPECT_FALSE(r.config) << c.text;
        // A substring is enough, so a case can leave out wording that it does not pin down.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

TEST(BuildConfig, AMissingFileIsNamed) {
    auto r = game::loadBuildConfig("/nonexistent/build.yaml");
    EXPECT_FALSE(r.config);
    EXPECT_NE(r.error.find("/nonexistent/build.yaml"), std::string::npos);
}

}  // namespace
