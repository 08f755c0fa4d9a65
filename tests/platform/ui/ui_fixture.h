#pragma once
// A small UI scene builder shared by the UI tests: an engine with a UI system on a
// 1920x1080 screen, canvases, widgets, and a probe component whose methods record calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rc::test {

/// Records every call made to it, e.g. "LevelSelected(3)".
class UiProbe : public Behaviour<UiProbe> {
public:
    static constexpr const char* kTypeName = "UiProbe";
    static void describe(TypeBuilder<UiProbe>& t) {
        t.method("LevelSelected", &UiProbe::LevelSelected)
            .method("Pressed", &UiProbe::Pressed)
            .method("Released", &UiProbe::Released)
            .method("Clicked", &UiProbe::Clicked)
            .method("SetVolume", &UiProbe::SetVolume);
    }
    void LevelSelected(int n) { log.push_back("LevelSelected(" + std::to_string(n) + ")"); }
    void Pressed(std::string what) { log.push_back("Pressed(" + what + ")"); }
    void Released(float f) { log.push_back("Released(" + std::to_string(f) + ")"); }
    void Clicked() { log.push_back("Clicked"); }
    void SetVolume(float v) { volumes.push_back(v); }

    std::vector<std::string> log;
    std::vector<float> volumes;
};

inline Binding wire(Component& target, std::string method, ValueList args = {}) {
    return Binding{target.ref(), std::move(method), std::move(args)};
}

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        resetProcessState();
        ui = &engine.addSystem<UiSystem>(engine, Vec2(1920, 1080));
        probe = &engine.createObject("Probe").addComponent<UiProbe>();
    }

    Object& canvas(const std::string& name, int order = 0, Vec3 scale = {1, 1, 1}) {
        Object& o = engine.createObject(name);
        o.transform().setLocalScale(scale);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }

    /// A widget centred at `centre` (reference pixels from the canvas centre, y up).
    static Object& widget(Object& parent, const std::string& name, Vec2 centre, Vec2 size) {
        Object& o = parent.engine().createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchoredPosition(centre);
        rt.setSizeDelta(size);
        return o;
    }

    /// A button with an image, clicking LevelSelected(level) on the probe.
    Button& button(Object& parent, const std::string& name, int level, Vec2 centre = {0, 0},
                   Vec2 size = {200, 100}) {
        Object& o = widget(parent, name, centre, size);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.onClick.push_back(wire(*probe, "LevelSelected", {level}));
        return b;
    }

    /// Screen point of a canvas position (reference pixels from the centre, y up) on the
    /// default 1920x1080 screen.
    static Vec2 at(Vec2 centreOffset) { return {960 + centreOffset.x, 540 - centreOffset.y}; }

    Engine engine;
    UiSystem* ui = nullptr;
    UiProbe* probe = nullptr;
};

}  // namespace rc::test
