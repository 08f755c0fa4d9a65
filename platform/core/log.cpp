#include "platform/core/log.h"

#include <cstdio>

namespace rc {

namespace {
// The capture stack: captures nest like scopes, and lines may come from worker threads.
std::mutex captureMutex;
LogCapture* innermost = nullptr;
}  // namespace

void log(LogLevel level, std::string_view where, std::string_view message) {
    std::string line = "roadcrew: ";
    if (!where.empty()) {
        line += where;
        line += ": ";
    }
    line += message;
    std::lock_guard lock(captureMutex);
    if (LogCapture* capture = innermost) {
        std::lock_guard own(capture->mutex_);
        capture->lines_.push_back({level, std::move(line)});
        return;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

LogCapture::LogCapture() {
    std::lock_guard lock(captureMutex);
    outer_ = innermost;
    innermost = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(captureMutex);
    // Captures end in reverse order of their start; one that outlives its inner one still
    // takes itself off the stack.
    for (LogCapture** at = &innermost; *at; at = &(*at)->outer_) {
        if (*at == this) {
            *at = outer_;
            break;
        }
    }
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string LogCapture::text() const {
    std::lock_guard lock(mutex_);
    std::string s;
    for (const LogLine& l : lines_) s += l.text + '\n';
    return s;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rc
