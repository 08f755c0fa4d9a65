/*
 * Appends to a hint the keys or buttons for the controls it mentions. withKeys searches a
 * lowercase copy of the hint for the phrase table's words and asks KeyBindings for each action's
 * name on the device in use. KeyHint runs this in every lateUpdate, keeping the owner's wording
 * apart from its own result so the names can be rebuilt when the device or bindings change.
 */
#include "platform/input/key_hint.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/object.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/text.h"

namespace rc {

namespace {

// The words of hints and lessons that name a control, longest first so "handbrake" is
// not read as "brake".
struct Phrase {
    const char* words;
    Action action;
};
const std::vector<Phrase>& phrases() {
    static const std::vector<Phrase> all = {
        {"accelerator", Action::Accelerate},
        {"move forward", Action::Accelerate},
        {"door button", Action::Door},
        {"steer right", Action::SteerRight},
        {"steer left", Action::SteerLeft},
        {"right btn", Action::SteerRight},
        {"handbrake", Action::Handbrake},
        {"left btn", Action::SteerLeft},
        {"brake", Action::Brake},
        {"break", Action::Brake},
    };
    return all;
}

// Works byte for byte, so an offset found in the result is also valid in `s`. The unsigned char
// parameter matters: std::tolower is undefined for negative values other than EOF.
std::string lower(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string withKeys(const std::string& hint, const KeyBindings& keys) {
    if (keys.device() == InputDevice::Pointer || hint.empty()) return hint;
    const std::string text = lower(hint);
    std::vector<bool> taken(text.size(), false);
    // (where it is said, what it names), in the hint's order.
    std::vector<std::pair<size_t, std::string>> names;
    for (const Phrase& p : phrases()) {
        const std::string words = p.words;
        for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
            if (std::any_of(taken.begin() + static_cast<long>(at),
                            taken.begin() + static_cast<long>(at + words.size()),
                            [](bool t) { return t; }))
                continue;
            // Claimed even if the action turns out to have no name, so a shorter phrase can't
            // match inside it: "handbrake" claims 0 to 8, and "brake" found at 4 is skipped.
            std::fill(taken.begin() + static_cast<long>(at),
                      taken.begin() + static_cast<long>(at + words.size()), true);
            const std::string name = keys.nameFor(p.action);
            if (name.empty()) continue;
            const bool again = std::any_of(names.begin(), names.end(),
                                           [&](const auto& n) { return n.second == name; });
            if (!again) names.emplace_back(at, name);
        }
    }
    if (names.empty()) return hint;
    // Matches were gathered in table order; sorting by offset lists them as the hint mentions
    // them.
    std::sort(names.begin(), names.end());
    std::string out = hint;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += " (";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i].second;
    return out + ")";
}

void KeyHint::lateUpdate() {
    Text* text = object().getComponent<Text>();
    if (!text) return;
    // Text equal to shown_ is this component's own output; taking it as written would add the
    // names again each frame.
    if (text->text() != shown_) written_ = text->text();  // a new hint was set
    const KeyBindings* keys = engine().findSystem<KeyBindings>();
    std::string want = keys ? withKeys(written_, *keys) : written_;
    if (want != text->text()) text->setText(want);
    shown_ = std::move(want);
}

}  // namespace rc
