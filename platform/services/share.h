#pragma once
// Sharing the game (a subject and a text, such as the title and a store link). On a phone
// this is the system's share sheet; on desktop the text goes to the clipboard and a short
// toast says so. The toast counts real seconds (menus may run with time stopped).

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/clipboard.h"

namespace rc {

/// What the client draws while a share confirmation shows.
struct ShareToast {
    bool visible = false;
    std::string message;    ///< e.g. "Copied to clipboard"
    float secondsLeft = 0;  ///< real seconds until it hides
};

class Share : public EngineSystem {
public:
    static constexpr float kToastSeconds = 2;

    /// Without a clipboard a RecordingClipboard is used.
    explicit Share(Engine& engine, std::unique_ptr<Clipboard> clipboard = nullptr);

    /// Copies "subject\ntext" (just the text when the subject is empty) and shows the toast.
    /// False if the clipboard refused it; the toast then says the copy failed.
    bool share(const std::string& subject, const std::string& text);

    const ShareToast& toast() const { return toast_; }
    const std::string& lastSubject() const { return lastSubject_; }
    const std::string& lastText() const { return lastText_; }
    /// The clipboard in use (the client may swap in its own).
    Clipboard& clipboard() { return *clipboard_; }
    void setClipboard(std::unique_ptr<Clipboard> clipboard);

    // EngineSystem: the toast counts down.
    void update(float dt) override;

private:
    Engine& engine_;
    std::unique_ptr<Clipboard> clipboard_;
    ShareToast toast_;
    std::string lastSubject_, lastText_;
};

}  // namespace rc
