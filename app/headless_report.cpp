/*
 * Compares the running scene with what earlier calls remembered and prints the differences, each
 * with a game time stamp. A call first handles a change of scene, then walks the active objects
 * for their texts, then checks the panels, and last marks the texts that were not met in the walk.
 * The memory between calls is texts_, keyed by object path, and dialogs_, keyed by the printed
 * panel name. Since text waiting is counted in calls, the method expects one call per frame.
 */
#include "app/headless_report.h"

#include <functional>
#include <set>

#include "game/level/ui_script.h"
#include "platform/ui/text.h"

namespace app {

namespace {
// A text must hold still this long before it is printed, so typing shows once, complete.
constexpr int kSettleFrames = 12;

std::string timeStamp(const rc::Engine& e) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%7.2f] ", e.time().timePrecise());
    return buf;
}
}  // namespace

void HeadlessReport::observe(rc::Engine& engine, const std::string& sceneName) {
    // Another scene may use the same paths for other objects, so the remembered texts and panel
    // states are dropped; what the new scene first shows becomes the baseline.
    if (sceneName != scene_) {
        scene_ = sceneName;
        texts_.clear();
        dialogs_.clear();
        out_ << timeStamp(engine) << "scene " << sceneName << "\n";
    }
    std::set<std::string> live;
    std::function<void(rc::Object&)> walk = [&](rc::Object& o) {
        // An inactive object hides everything below it, so its subtree is skipped and its texts
        // stay out of `live`.
        if (!o.activeInHierarchy()) return;
        if (auto* t = o.getComponent<rc::Text>(); t && t->isActiveAndEnabled()) {
            const std::string path = o.path();
            live.insert(path);
            Seen& s = texts_[path];
            // A text met for the first time counts as already printed, so it only makes a line
            // once it differs from this.
            if (!s.known) {
                s.known = true;
                s.initial = t->text();
                s.printed = s.initial;
            }
            // Each change restarts the count. A text set on frame 100 and left alone reaches 12 on
            // frame 112 and is printed there; the == lets that happen once per change. A text that
            // changes more often than that is not printed until it rests.
            if (!s.visible || t->text() != s.text) {
                s.text = t->text();
                s.stableFrames = 0;
                s.visible = true;
            } else if (++s.stableFrames == kSettleFrames && s.text != s.printed &&
                       !s.text.empty()) {
                s.printed = s.text;
                out_ << timeStamp(engine) << "text " << path << ": " << s.text << "\n";
            }
        }
        for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    for (auto& r : engine.roots()) walk(*r);
    if (game::UIScript* ui = game::UIScript::instance.get()) {
        const std::pair<const char*, rc::Object*> panels[] = {
            {"objective", ui->objective.get()},   {"pause", ui->dia_pause.get()},
            {"settings", ui->dia_settings.get()}, {"success", ui->dia_success.get()},
            {"failure", ui->dia_failed.get()},    {"rate us", ui->rateUsPopup.get()},
        };
        for (auto [name, panel] : panels) {
            const bool open = panel && panel->activeInHierarchy();
            bool& was = dialogs_[name];
            // Only the step from closed to open prints. A name not yet in dialogs_ starts as
            // false, so a panel that is open at the first look is reported too.
            if (open && !was) {
                out_ << timeStamp(engine) << "dialog " << name << " opens\n";
                if (std::string_view(name) == "success")
                    out_ << timeStamp(engine) << "verdict: success\n";
                if (std::string_view(name) == "failure")
                    out_ << timeStamp(engine) << "verdict: failure\n";
            }
            was = open;
        }
    }
    // Panels of the scenes outside a mission, open once active and grown to full size:
    // the dialog and its texts, as the player reads them.
    const std::pair<const char*, const char*> scenePanels[] = {{"PrivacyPanel", "privacy"}};
    for (auto [objectName, name] : scenePanels) {
        rc::Object* panel = engine.find(objectName);
        const bool open =
            panel && panel->activeInHierarchy() && panel->transform().localScale().x > 0.99f;
        bool& was = dialogs_[name];
        if (open && !was) {
            out_ << timeStamp(engine) << "dialog " << name << " opens\n";
            // The walk above took texts first seen with this panel as already printed, so they are
            // written here directly, without waiting for them to settle.
            std::function<void(rc::Object&)> say = [&](rc::Object& o) {
                if (!o.activeInHierarchy()) return;
                if (auto* t = o.getComponent<rc::Text>();
                    t && t->isActiveAndEnabled() && !t->text().empty())
                    out_ << timeStamp(engine) << "text " << o.path() << ": " << t->text() << "\n";
                for (size_t i = 0; i < o.childCount(); ++i) say(*o.child(i));
            };
            say(*panel);
        }
        was = open;
    }
    for (auto& [path, s] : texts_)
        if (!live.count(path)) {
            // A text that went away settles anew when it returns. Putting `printed` back to the
            // initial text lets a hint that shows the same words a second time be printed a second
            // time.
            s.visible = false;
            s.printed = s.initial;
        }
}

}  // namespace app
