/*
 * Checks a link, starts the opener program for it in Launch mode and records it; a refusal or a
 * failed start goes to lastError_ and the log instead. The pids of started programs wait in
 * children_ until reap() collects them, which open(), endFrame(), waitForLaunches() and the
 * destructor call.
 */
#include "platform/services/url_opener.h"

#include "platform/core/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace rc {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // Only s is folded, so the prefix must be given in lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

UrlOpener::UrlOpener(Mode mode, std::string program) : mode_(mode), program_(std::move(program)) {}

UrlOpener::~UrlOpener() {
    // Openers still running are not waited for.
    reap(false);
}

std::string UrlOpener::checkUrl(std::string_view url) {
    if (url.empty()) return "the link is empty";
    // Bytes are read as unsigned so that non-ASCII ones, 0x80 and up, do not turn negative and get
    // refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the link contains a space or a control character";
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https links are opened";
    const std::string_view afterScheme = url.substr(rest);
    const size_t hostEnd = afterScheme.find_first_of("/?#");
    std::string_view host = afterScheme.substr(0, hostEnd);
    // Drops user info up to the last '@': "user@host:80" leaves "host:80", while "user@" leaves
    // nothing and is refused.
    if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (host.empty() || host[0] == ':') return "the link has no host";
    return {};
}

void UrlOpener::fail(std::string message) {
    lastError_ = std::move(message);
    log(LogLevel::Warning, "", lastError_);
}

bool UrlOpener::open(std::string_view url) {
    if (std::string why = checkUrl(url); !why.empty()) {
        fail("UrlOpener: refused to open \"" + std::string(url) + "\": " + why);
        return false;
    }
    std::string link(url);
    if (mode_ == Mode::Launch) {
        reap(false);
        std::string program = program_;
        char* argv[] = {program.data(), link.data(), nullptr};
        pid_t pid = 0;
        // posix_spawnp returns the error number itself, so errno is not consulted.
        const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        if (err != 0) {
            fail("UrlOpener: could not start " + program_ + " for \"" + link +
                 "\": " + std::strerror(err));
            return false;
        }
        children_.push_back(pid);
    }
    opened_.push_back(link);
    lastOpened_ = std::move(link);
    return true;
}

void UrlOpener::reap(bool block) {
    std::erase_if(children_, [block](int pid) {
        int status = 0;
        pid_t r;
        do {
            // With WNOHANG, 0 means still running, which keeps the pid listed.
            r = waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        return r != 0;  // exited (r == pid) or not ours any more (r < 0)
    });
}

void UrlOpener::waitForLaunches() {
    reap(true);
}

}  // namespace rc
