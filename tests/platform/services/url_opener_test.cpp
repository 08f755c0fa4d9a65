/*
 * Checks which links UrlOpener accepts, what it records and how it hands a link to another
 * program. The first two tests use the default record-only mode, where acceptance shows in
 * opened() and lastOpened() and a refusal in lastError(). The fixture writes a small shell script
 * that stands in for the system opener; launch tests pass its path to a Launch mode opener, wait
 * for it to end, then read its arguments back from a file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/url_opener.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpenerTest, OnlyHttpAndHttpsLinksWithAHostAreAccepted) {
    struct Case {
        const char* url;
        const char* refusal;  // part of the reason, or nullptr when accepted
    };
    const Case cases[] = {
        {"https://example.org/app?id=roadcrew", nullptr},
        {"http://example.org", nullptr},
        {"HTTPS://Example.org/Privacy", nullptr},
        {"https://user@example.org:8443/p#top", nullptr},
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"intent://scan/#Intent;scheme=zxing;end", "only http and https"},
        {"ftp://example.org/x", "only http and https"},
        {"example.org/page", "only http and https"},
        {"", "empty"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"https://:80/", "no host"},
        {"https://example.org/a b", "space or a control"},
        {"https://example.org/\n-rf", "space or a control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new opener per case, so the empty opened() list after a refusal cannot be explained or
        // spoiled by an earlier link.
        UrlOpener opener;
        const bool ok = opener.open(c.url);
        EXPECT_EQ(ok, c.refusal == nullptr) << opener.lastError();
        if (c.refusal) {
            EXPECT_NE(opener.lastError().find(c.refusal), std::string::npos) << opener.lastError();
            // The link must stand in the message unchanged between quotes: the empty link needs
            // two quotes in a row, and the link with a newline needs the raw newline.
            EXPECT_NE(opener.lastError().find('"' + std::string(c.url) + '"'), std::string::npos)
                << "the message names the link";
            EXPECT_TRUE(opener.opened().empty());
            EXPECT_EQ(opener.lastOpened(), "");
        } else {
            EXPECT_EQ(opener.lastOpened(), c.url);
        }
    }
}

TEST(UrlOpenerTest, RecordOnlyKeepsEveryLinkAsWritten) {
    UrlOpener opener;  // the default: nothing is started
    EXPECT_EQ(opener.mode(), UrlOpener::Mode::RecordOnly);
    ASSERT_TRUE(opener.open("https://example.org/store"));
    ASSERT_TRUE(opener.open("https://example.org/?q=$(id);x|y`z`"));
    EXPECT_FALSE(opener.open("file:///tmp/x"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.org/store",
                                                         "https://example.org/?q=$(id);x|y`z`"}));
    EXPECT_EQ(opener.lastOpened(), "https://example.org/?q=$(id);x|y`z`");
}

class UrlOpenerLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("roadcrew-url-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // A stand-in for xdg-open that writes down the arguments it was given.
        program = dir / "fake-open";
        // The temporary stream closes at the end of this statement, because Linux refuses to run a
        // file still open for writing. The script writes the argument count, a bar and the first
        // argument to its own path plus ".args".
        std::ofstream(program) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.args\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string argsSeen() const {
        std::ifstream in(program.string() + ".args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir, program;
};

TEST_F(UrlOpenerLaunchTest, LinkReachesTheOpenerAsOneArgumentUninterpreted) {
    const fs::path marker = dir / "pwned";
    // ${IFS} takes the place of the spaces a shell command needs, since open() refuses a link with
    // a literal space. If a shell ever read this link, one of the three touch commands could
    // create the marker.
    const std::string url = "https://example.org/?a=1;touch${IFS}" + marker.string() +
                            "&b=$(touch${IFS}" + marker.string() + ")|`touch${IFS}" +
                            marker.string() + "`";
    UrlOpener opener(UrlOpener::Mode::Launch, program.string());
    ASSERT_TRUE(opener.open(url)) << opener.lastError();
    opener.waitForLaunches();
    EXPECT_EQ(argsSeen(), "1|" + url);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(opener.lastOpened(), url);
}

TEST_F(UrlOpenerLaunchTest, MissingOpenerIsAClearFailure) {
    UrlOpener opener(UrlOpener::Mode::Launch, (dir / "no-such-opener").string());
    EXPECT_FALSE(opener.open("https://example.org"));
    EXPECT_NE(opener.lastError().find("could not start"), std::string::npos) << opener.lastError();
    EXPECT_NE(opener.lastError().find("https://example.org"), std::string::npos);
    EXPECT_TRUE(opener.opened().empty());
}

TEST_F(UrlOpenerLaunchTest, RefusedLinkStartsNothing) {
    UrlOpener opener(UrlOpener::Mode::Launch, program.string());
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    // Without this wait a wrongly started script might write its file after the check below and go
    // unnoticed.
    opener.waitForLaunches();
    EXPECT_FALSE(fs::exists(program.string() + ".args"));
}

}  // namespace
}  // namespace rc
