/*
 * Works out how far a heap's look shrinks from a number looked up by component and field name.
 * counter() finds the component, taken() reads the field and adds the carried load, and
 * lookScale() turns the result into a scale. Nothing is cached, so each call sees the current
 * state.
 */
#include "platform/visual/dug_heap.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rc {

void DugHeap::describe(TypeBuilder<DugHeap>& t) {
    t.field("source", &DugHeap::source)
        .field("component", &DugHeap::component)
        .field("field", &DugHeap::field)
        .field("carried", &DugHeap::carried)
        .optional()
        .field("loads", &DugHeap::loads)
        .field("smallest", &DugHeap::smallest);
}

// Walks each component's base types as well, so naming a base class matches a derived component;
// the first match in component order wins.
const Component* DugHeap::counter() const {
    const Object* o = source.get();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        for (const TypeInfo* t = &c->typeInfo(); t; t = t->base)
            if (t->name == component) return c.get();
    return nullptr;
}

float DugHeap::taken() const {
    float count = 0;
    if (const Component* c = counter())
        if (const FieldInfo* f = c->typeInfo().field(field); f && !f->get(*c).toFloat(count))
            count = 0;
    if (const Object* load = carried.get(); load && load->activeInHierarchy()) count += 1;
    // Raising loads to at least 1 keeps the upper bound above the lower one, which std::clamp
    // requires; lookScale() does the same to avoid dividing by zero.
    return std::clamp(count, 0.0f, static_cast<float>(std::max(loads, 1)));
}

// With 4 loads, smallest 0.25 and 2 taken, left is 0.5, height 0.25 + 0.75 * 0.5 = 0.625 and width
// 0.8125.
Vec3 DugHeap::lookScale() const {
    const float low = std::clamp(smallest, 0.0f, 1.0f);
    const float left = 1 - taken() / static_cast<float>(std::max(loads, 1));
    const float height = low + (1 - low) * left;
    // A heap dug away sinks more than it narrows: its foot stays spread on the ground.
    const float width = 0.5f + 0.5f * height;
    return {width, height, width};
}

void DugHeap::awake() {
    if (loads < 1)
        log(LogLevel::Warning, object().path(),
            fmt::format("DugHeap.loads is {}; a heap holds 1 load or more", loads));
    const Object* o = source.get();
    if (!o) return;  // the reference itself is the loader's to check
    const Component* c = counter();
    if (!c) {
        log(LogLevel::Warning, object().path(),
            fmt::format("DugHeap.component \"{}\" is not on {}; the heap is drawn whole", component,
                        o->path()));
        return;
    }
    // Makes the same conversion as taken() and discards the value; only its success matters.
    float probe = 0;
    const FieldInfo* f = c->typeInfo().field(field);
    if (!f || !f->get(*c).toFloat(probe))
        log(LogLevel::Warning, object().path(),
            fmt::format("DugHeap.field \"{}\" is no number field of {}; the heap is drawn whole",
                        field, component));
}

}  // namespace rc
