/*
 * Puts the shared text on the clipboard and shows the outcome in a toast, which share() starts and
 * update() counts down.
 */
#include "platform/services/share.h"

#include <algorithm>

namespace rc {

Share::Share(Engine& engine, std::unique_ptr<Clipboard> clipboard)
    : engine_(engine), clipboard_(std::move(clipboard)) {
    // clipboard_ is never left null, because share() and clipboard() dereference it unchecked.
    if (!clipboard_) clipboard_ = std::make_unique<RecordingClipboard>();
}

void Share::setClipboard(std::unique_ptr<Clipboard> clipboard) {
    clipboard_ = clipboard ? std::move(clipboard) : std::make_unique<RecordingClipboard>();
}

bool Share::share(const std::string& subject, const std::string& text) {
    lastSubject_ = subject;
    lastText_ = text;
    const bool ok = clipboard_->setText(subject.empty() ? text : subject + "\n" + text);
    toast_.visible = true;
    toast_.message = ok ? "Copied to clipboard" : "Could not copy to the clipboard";
    toast_.secondsLeft = kToastSeconds;
    return ok;
}

void Share::update(float) {
    if (!toast_.visible) return;
    toast_.secondsLeft = std::max(0.0f, toast_.secondsLeft - engine_.time().unscaledDeltaTime());
    // The small tolerance ends the toast despite float rounding, and the reset clears its message
    // too.
    if (toast_.secondsLeft <= 1e-4f) toast_ = ShareToast{};
}

}  // namespace rc
