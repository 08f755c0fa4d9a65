#pragma once
// Opens web links (store pages, the privacy policy, cross-promotion icons) in the user's
// browser.
//
// Rules:
//  - Only absolute http:// or https:// links with a host are opened; anything else (file:,
//    javascript:, intent:, relative paths, whitespace or control characters) is refused with
//    a message on stderr and in lastError() naming the link, and nothing is recorded.
//  - A link never passes through a shell: the opener program is started with posix_spawnp
//    and the link as its one argument, so characters such as ; | ` $( ) arrive as written.
//  - In RecordOnly mode (the default: headless runs and tests) nothing is started; every
//    accepted link is recorded either way, the last one in lastOpened().
//  - Started openers are reaped without blocking on later calls; waitForLaunches() blocks.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace rc {

class UrlOpener : public EngineSystem {
public:
    enum class Mode { RecordOnly, Launch };

    explicit UrlOpener(Mode mode = Mode::RecordOnly, std::string program = "xdg-open");
    ~UrlOpener() override;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Why a link would be refused, or empty if it is acceptable.
    static std::string checkUrl(std::string_view url);

    /// Opens (or records) the link. False if it was refused or the opener could not start.
    bool open(std::string_view url);

    const std::string& lastOpened() const { return lastOpened_; }
    const std::vector<std::string>& opened() const { return opened_; }
    const std::string& lastError() const { return lastError_; }
    Mode mode() const { return mode_; }

    /// Blocks until every started opener has exited (tests, shutdown).
    void waitForLaunches();

    // EngineSystem: reaps openers that have exited.
    void endFrame() override { reap(false); }

private:
    void reap(bool block);
    void fail(std::string message);

    Mode mode_;
    std::string program_;
    std::string lastOpened_;
    std::vector<std::string> opened_;
    std::string lastError_;
    std::vector<int> children_;  // pids of started openers not yet reaped
};

}  // namespace rc
