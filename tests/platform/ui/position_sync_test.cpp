// A widget's anchored position and its transform are one place: moving either moves the
// widget on screen, and the other follows by the end of the frame.

#include <glm/geometric.hpp>

#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

Vec2 xy(Vec3 v) {
    return {v.x, v.y};
}

// Where the widget's anchored position is measured from, for a few layouts that give
// different answers (reference pixels from the parent's pivot point, y up).
enum class Place { CanvasCentre, CanvasTopRight, StripLeftPivot, PanelCornerPivot };

struct PlaceCase {
    const char* name;
    Place place;
    Vec2 reference;
};

class PositionSync : public UiScene {
protected:
    // A 200x100 widget placed as the case says; returns it.
    Object& build(Place place) {
        Object& c = canvas("C");
        root = &c;
        Object* parent = &c;
        Object& w = engine.createObject("W", parent);
        auto& rt = w.addComponent<RectTransform>();
        rt.setSizeDelta({200, 100});
        switch (place) {
            case Place::CanvasCentre:
                break;
            case Place::CanvasTopRight:
                rt.setAnchors({1, 1}, {1, 1});
                break;
            case Place::StripLeftPivot:
            case Place::PanelCornerPivot: {
                Object& panel = engine.createObject("Panel", &c);
                auto& prt = panel.addComponent<RectTransform>();
                prt.setSizeDelta({800, 400});
                if (place == Place::StripLeftPivot) {
                    prt.setPivot({0, 0.5f});
                    rt.setAnchors({0, 0.5f}, {0, 0.5f});
                } else {
                    prt.setPivot({0, 0});
                }
                w.setParent(&panel, false);
                break;
            }
        }
        engine.frame(0.016);
        return w;
    }
    RectTransform& rt(Object& w) { return *w.getComponent<RectTransform>(); }

    Object* root = nullptr;  // the canvas build() made
};

const PlaceCase kPlaces[] = {
    {"canvas centre", Place::CanvasCentre, {0, 0}},
    {"canvas top-right", Place::CanvasTopRight, {960, 540}},
    {"strip with a left pivot", Place::StripLeftPivot, {0, 0}},
    {"panel with a corner pivot", Place::PanelCornerPivot, {400, 200}},
};

TEST_F(PositionSync, EitherSideMovesTheWidgetAndTheOtherFollows) {
    for (const auto& c : kPlaces) {
        SCOPED_TRACE(c.name);
        Object& w = build(c.place);
        EXPECT_EQ(rt(w).anchorReference(), c.reference);
        EXPECT_EQ(xy(w.transform().localPosition()), c.reference);
        const Rect home = rt(w).screenRect();

        // Through the transform: the widget moves at once, the anchored position follows.
        w.transform().setLocalPosition(Vec3(c.reference + Vec2(30, -20), 7));
        EXPECT_EQ(rt(w).screenRect().min, home.min + Vec2(30, 20));  // screen y points down
        EXPECT_EQ(rt(w).currentAnchoredPosition(), Vec2(30, -20));
        engine.frame(0.016);
        EXPECT_EQ(xy(rt(w).anchoredPosition), Vec2(30, -20));
        EXPECT_EQ(w.transform().localPosition().z, 7.0f);  // z is not the layout's

        // Through the anchored position: the transform follows.
        rt(w).setAnchoredPosition({-50, 10});
        EXPECT_EQ(rt(w).screenRect().min, home.min + Vec2(-50, -10));
        engine.frame(0.016);
        EXPECT_EQ(xy(w.transform().localPosition()), c.reference + Vec2(-50, 10));

        engine.destroy(*root);
        engine.frame(0.016);
    }
}

TEST_F(PositionSync, WorldMovesThroughAScaledParentLandWhereTheyLook) {
    Object& c = canvas("C");
    Object& panel = widget(c, "Panel", {0, 0}, {800, 400});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    Object& w = widget(panel, "W", {0, 0}, {100, 100});
    engine.frame(0.016);
    const Vec2 before = rt(w).screenRect().center();
    // 100 world units right is 100 screen pixels on an unscaled canvas, 200 local units.
    w.transform().setPosition(w.transform().position() + Vec3(100, 0, 0));
    EXPECT_EQ(rt(w).screenRect().center(), before + Vec2(100, 0));
    engine.frame(0.016);
    EXPECT_EQ(xy(rt(w).anchoredPosition), Vec2(200, 0));
}

TEST_F(PositionSync, WhenBothChangedTheAnchoredPositionWins) {
    Object& w = build(Place::CanvasCentre);
    w.transform().setLocalPosition({300, 300, 0});
    rt(w).setAnchoredPosition({10, 20});
    EXPECT_EQ(rt(w).currentAnchoredPosition(), Vec2(10, 20));
    engine.frame(0.016);
    EXPECT_EQ(xy(w.transform().localPosition()), Vec2(10, 20));
}

TEST_F(PositionSync, AWidgetTakesItsAnchoredPositionWhenItWakes) {
    // As a scene builds it: the fields are set before the object wakes, the transform's
    // position left at the origin.
    Object& c = canvas("C");
    Object& w = engine.createObject("W", &c);
    w.setActive(false);
    auto& r = w.addComponent<RectTransform>();
    r.setAnchors({1, 1}, {1, 1});
    r.setAnchoredPosition({-100, -50});
    w.setActive(true);
    EXPECT_EQ(xy(w.transform().localPosition()), Vec2(860, 490));
    EXPECT_EQ(xy(r.anchoredPosition), Vec2(-100, -50));
}

// Moves its object's first child to x = 250 (world) each time it is enabled, as a panel
// script moves its list home.
class MoveChildHome : public Behaviour<MoveChildHome> {
public:
    static constexpr const char* kTypeName = "MoveChildHome";
    static void describe(TypeBuilder<MoveChildHome>&) {}
    void onEnable() override {
        Object* child = object().child(0);
        Vec3 p = child->transform().position();
        p.x = 250;
        child->transform().setPosition(p);
    }
};

TEST_F(PositionSync, BeforeAWidgetWakesAPlacedTransformDecides) {
    struct Case {
        const char* name;
        bool parentMovesIt;
        Vec2 anchored;  // what the scene gives
        float screenX;  // the widget's centre on the screen
    };
    const Case cases[] = {
        {"anchored only", false, {-100, 0}, 860},
        {"moved by the parent's onEnable", true, {-100, 0}, 1210},
        {"moved, anchored at zero", true, {0, 0}, 1210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built as a scene builds it: everything inactive, fields set, then switched on.
        Object& cv = canvas("C");
        Object& panel = engine.createObject("Panel", &cv);
        panel.setActive(false);
        if (c.parentMovesIt) panel.addComponent<MoveChildHome>();
        Object& w = engine.createObject("W", &panel);
        auto& r = w.addComponent<RectTransform>();
        r.setAnchoredPosition(c.anchored);
        panel.setActive(true);
        EXPECT_FLOAT_EQ(r.screenRect().center().x, c.screenX);
        engine.frame(0.016);
        EXPECT_FLOAT_EQ(r.screenRect().center().x, c.screenX);
        EXPECT_FLOAT_EQ(w.transform().position().x - cv.transform().position().x, c.screenX - 960);
        engine.destroy(cv);
        engine.frame(0.016);
    }
}

TEST_F(PositionSync, AScreenOfAnotherShapeKeepsTheAnchoredPosition) {
    // A widget on the right edge of a stretched panel: a wider screen moves the edge, and
    // the widget stays on it rather than being held by its old transform position.
    Object& c = canvas("C");
    Object& panel = engine.createObject("Panel", &c);
    panel.addComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
    panel.getComponent<RectTransform>()->setSizeDelta({0, 0});
    Object& w = engine.createObject("W", &panel);
    auto& r = w.addComponent<RectTransform>();
    r.setAnchors({1, 0.5f}, {1, 0.5f});
    r.setAnchoredPosition({-100, 0});
    engine.frame(0.016);
    EXPECT_EQ(xy(w.transform().localPosition()), Vec2(860, 0));

    ui->setScreenSize({2400, 1080});  // 20:9, the canvas matches the height
    EXPECT_FLOAT_EQ(r.screenRect().center().x, 2300);
    engine.frame(0.016);
    EXPECT_EQ(xy(r.anchoredPosition), Vec2(-100, 0));
    EXPECT_EQ(xy(w.transform().localPosition()), Vec2(1100, 0));
}

TEST_F(PositionSync, OutsideACanvasTheAnchoredPositionIsTheLocalPosition) {
    Object& strip = engine.createObject("Strip");
    auto& r = strip.addComponent<RectTransform>();
    strip.transform().setPosition({-40, 5, 2});
    engine.frame(0.016);
    EXPECT_EQ(r.anchoredPosition, Vec3(-40, 5, 0));
    r.setAnchoredPosition({12, 0});
    r.sync();
    EXPECT_EQ(strip.transform().localPosition(), Vec3(12, 0, 2));
}

TEST_F(PositionSync, TheRootCanvasKeepsItsOwnTransform) {
    Object& c = canvas("C");
    auto& r = c.addComponent<RectTransform>();
    c.transform().setLocalPosition({5, 6, 0});
    r.setAnchoredPosition({100, 100});
    engine.frame(0.016);
    EXPECT_EQ(c.transform().localPosition(), Vec3(5, 6, 0));
    Object& w = widget(c, "W", {0, 0}, {100, 100});
    EXPECT_EQ(w.getComponent<RectTransform>()->screenRect().center(), at({0, 0}));
}

}  // namespace
}  // namespace rc::test
