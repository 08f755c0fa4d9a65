#pragma once
// The one way the engine and the game tell a developer about bad data or a failed device:
// a line "roadcrew: <where>: <message>" on stderr. `where` names the object, component or
// part concerned ("/Level3/Door", "Rigidbody on '/Truck'", "build settings"); without one
// the line is "roadcrew: <message>". Tests hold a LogCapture to read the lines instead.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

enum class LogLevel {
    Info,     ///< worth knowing, nothing is wrong
    Warning,  ///< bad data or a refused request; the game goes on with a safe value
    Error,    ///< something failed that the player will notice (a store, a device)
};

/// Writes one line: "roadcrew: <where>: <message>", or "roadcrew: <message>" when `where`
/// is empty. Goes to the innermost LogCapture alive, else to stderr. Safe from any thread.
void log(LogLevel level, std::string_view where, std::string_view message);

/// One logged line, as a LogCapture keeps it.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;  ///< the whole line without its newline: "roadcrew: ..."
};

/// While alive, takes every logged line instead of stderr (the innermost of nested ones).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    /// Every line's text, each ended by a newline, as stderr would have shown them.
    std::string text() const;
    /// Whether some line contains `fragment`.
    bool contains(std::string_view fragment) const;

private:
    friend void log(LogLevel, std::string_view, std::string_view);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    LogCapture* outer_ = nullptr;
};

}  // namespace rc
