/*
 * Builds the table of component classes and the table of named statics on first request, and turns
 * a component table into a text listing. Both tables are filled by register calls inside a
 * function-local static and handed out as const references, so later callers share one finished
 * copy.
 */
#include "app/registry.h"

#include "game/game_components.h"
#include "platform/anim/anim_components.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/physics_components.h"
#include "platform/services/service_components.h"
#include "platform/ui/ui_components.h"
#include "platform/visual/visual_components.h"

namespace app {

const rc::Registry& componentRegistry() {
    static const rc::Registry registry = [] {
        // The lambda runs once, on the first call, and C++ makes other threads wait for it. A new
        // component family needs its register call in this list before the return.
        rc::Registry r;
        rc::registerPhysicsComponents(r);
        rc::registerUiComponents(r);
        rc::registerAudioComponents(r);
        rc::registerAnimComponents(r);
        rc::registerVisualComponents(r);
        rc::registerServiceComponents(r);
        game::registerGameComponents(r);
        return r;
    }();
    return registry;
}

const rc::StaticFields& staticFields() {
    static const rc::StaticFields statics = [] {
        rc::StaticFields s;
        game::registerGameStatics(s);
        return s;
    }();
    return statics;
}

std::string listComponents(const rc::Registry& registry) {
    std::string out;
    for (const rc::TypeInfo* t : registry.all()) {
        out += t->name + "\n";
        if (!t->fields.empty()) {
            out += "  fields:";
            for (size_t i = 0; i < t->fields.size(); ++i) {
                const rc::FieldInfo& f = t->fields[i];
                // The index picks the separator: fields a and b print as "fields: a (...), b
                // (...)", with no comma at the end.
                out += (i ? ", " : " ") + f.name + " (" + f.type.describe() +
                       (f.optional ? ", optional" : "") + ")";
            }
            out += "\n";
        }
        if (!t->methods.empty()) {
            out += "  methods:";
            for (size_t i = 0; i < t->methods.size(); ++i)
                out += (i ? ", " : " ") + t->methods[i].signature();
            out += "\n";
        }
    }
    return out;
}

}  // namespace app
