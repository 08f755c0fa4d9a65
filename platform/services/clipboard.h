#pragma once
// Where shared text goes on desktop. The client supplies one backed by the window system's
// clipboard; headless runs and tests use RecordingClipboard.

#include <string>

namespace rc {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// Replaces the clipboard's text. False if the window system refused it.
    virtual bool setText(const std::string& text) = 0;
};

/// Keeps the text in memory.
class RecordingClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override {
        text_ = text;
        return true;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace rc
