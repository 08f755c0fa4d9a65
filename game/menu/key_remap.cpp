/*
 * Drives the key-binding screen on top of the engine's KeyBindings system, which holds the keys
 * themselves. The buttons only pass requests to that system; update() then notices its version
 * number change and rewrites the labels and the status line. Rows are indexes into remappable()
 * both in Listen() and in the labels, so a button and its label mean the same action.
 */
#include "game/menu/key_remap.h"

#include <cstdio>
#include <string>

#include "game/menu/menu_common.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/text.h"

namespace game {

void KeyRemap::describe(rc::TypeBuilder<KeyRemap>& t) {
    t.field("keysPanel", &KeyRemap::keysPanel)
        .field("status", &KeyRemap::status)
        .method("OpenKeys", &KeyRemap::OpenKeys)
        .method("CloseKeys", &KeyRemap::CloseKeys)
        .method("Listen", &KeyRemap::Listen)
        .method("ResetKeys", &KeyRemap::ResetKeys);
}

void KeyRemap::OpenKeys() {
    menu::playClickSound(engine());
    if (rc::Object* panel = keysPanel.get()) panel->setActive(true);
    // All bits set stands for "nothing drawn yet", so the next update() redraws the labels even if
    // no key changed since the last opening.
    shown_ = ~uint64_t{0};
}

void KeyRemap::CloseKeys() {
    menu::playClickSound(engine());
    if (auto* keys = engine().findSystem<rc::KeyBindings>()) keys->cancelListening();
    if (rc::Object* panel = keysPanel.get()) panel->setActive(false);
}

void KeyRemap::onDisable() {
    if (auto* keys = engine().findSystem<rc::KeyBindings>()) keys->cancelListening();
    if (rc::Object* panel = keysPanel.get()) panel->setActive(false);
}

void KeyRemap::Listen(int row, int slot) {
    menu::playClickSound(engine());
    const auto& actions = rc::KeyBindings::remappable();
    auto* keys = engine().findSystem<rc::KeyBindings>();
    // The row is checked before it indexes the list; the slot goes to listen() as given.
    if (!keys || row < 0 || row >= static_cast<int>(actions.size())) return;
    keys->listen(actions[static_cast<size_t>(row)], slot);
}

void KeyRemap::ResetKeys() {
    menu::playClickSound(engine());
    if (auto* keys = engine().findSystem<rc::KeyBindings>()) keys->resetToDefaults();
}

void KeyRemap::update() {
    rc::Object* panel = keysPanel.get();
    auto* keys = engine().findSystem<rc::KeyBindings>();
    // shown_ stays as it is while the panel is hidden, so a change made meanwhile is drawn once
    // the panel is visible.
    if (!panel || !keys || !panel->activeInHierarchy() || keys->version() == shown_) return;
    shown_ = keys->version();
    const auto& actions = rc::KeyBindings::remappable();
    const auto waiting = keys->listeningTo();
    // Each key button's label: its key, "..." while it waits for one, "-" when empty.
    auto visit = [&](auto&& self, rc::Object& o) -> void {
        int row = -1, slot = -1;
        // "Key3_1" gives row 3, slot 1. Both numbers must be read, so an object named "Key3" keeps
        // its text.
        if (std::sscanf(o.name().c_str(), "Key%d_%d", &row, &slot) == 2 && row >= 0 &&
            row < static_cast<int>(actions.size()) && slot >= 0 && slot < rc::KeyBindings::kSlots) {
            const rc::Action a = actions[static_cast<size_t>(row)];
            const std::string& key = keys->keys(a)[static_cast<size_t>(slot)];
            std::string label = key.empty() ? "-" : key;
            if (waiting && waiting->first == a && waiting->second == slot) label = "...";
            if (auto* text = o.getComponentInChildren<rc::Text>(true)) text->setText(label);
        }
        // Goes down through matching and other objects alike, so key buttons may sit at any depth.
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    visit(visit, *panel);
    if (rc::Text* s = status.get()) s->setText(keys->message());
}

}  // namespace game
