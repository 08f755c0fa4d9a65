// Scroll views and scrollbars: where the content may go, how the scrollbar and the content
// lead each other, and what a pointer does to them.

#include <cmath>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// A 400x200 view in the middle of the canvas scrolling a 1200x200 strip sideways; the
// strip's left edge is its pivot and sits on the view's left edge at anchored x = 0, so
// it scrolls from x = 0 (normalized 0) to x = -800 (normalized 1). A card button lies on
// the strip at x = 100, and a scrollbar 600x40 sits below the view.
class ScrollScene : public UiScene {
protected:
    ScrollScene() {
        root = &canvas("C");
        view = &widget(*root, "View", {0, 0}, {400, 200});
        view->addComponent<Image>().color = Color{0, 0, 0, 0};
        scroll = &view->addComponent<ScrollRect>();
        Object& strip = engine.createObject("Strip", view);
        content = &strip.addComponent<RectTransform>();
        content->setAnchors({0, 0.5f}, {0, 0.5f});
        content->setPivot({0, 0.5f});
        content->setSizeDelta({1200, 200});
        Object& card = engine.createObject("Card", &strip);
        auto& crt = card.addComponent<RectTransform>();
        crt.setAnchors({0, 0.5f}, {0, 0.5f});
        crt.setAnchoredPosition({100, 0});
        crt.setSizeDelta({150, 150});
        card.addComponent<Image>();
        cardButton = &card.addComponent<Button>();
        cardButton->onClick.push_back(wire(*probe, "Clicked"));
        Object& barObject = widget(*root, "Bar", {0, -200}, {600, 40});
        barObject.addComponent<Image>();
        bar = &barObject.addComponent<Scrollbar>();
        scroll->content = content->refAs<RectTransform>();
        scroll->horizontalScrollbar = bar->refAs<Scrollbar>();
        scroll->vertical = false;
        engine.frame(kFrame);
    }

    float contentX() const { return content->currentAnchoredPosition().x; }
    // The card's centre on the screen (the view's left edge is at x = 760).
    Vec2 cardPoint() const {
        return cardButton->object().getComponent<RectTransform>()->screenRect().center();
    }

    Object* root = nullptr;
    Object* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* cardButton = nullptr;
    Scrollbar* bar = nullptr;
};

TEST_F(ScrollScene, TheScrollbarFollowsTheContentHoweverItMoves) {
    struct Case {
        const char* how;
        float x;
        float value;
    };
    const Case cases[] = {
        {"anchored", -400, 0.5f}, {"transform", -200, 0.25f}, {"anchored", -800, 1},
        {"transform", 0, 0},      {"anchored", -600, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.x));
        if (std::string(c.how) == "anchored")
            content->setAnchoredPosition({c.x, 0});
        else
            content->transform().setLocalPosition({content->anchorReference().x + c.x, 0, 0});
        engine.frame(kFrame);
        EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, c.value);
        EXPECT_FLOAT_EQ(bar->value(), c.value);
        EXPECT_FLOAT_EQ(bar->size(), 1.0f / 3);
        EXPECT_EQ(contentX(), c.x);  // nothing pulls it back
    }
}

TEST_F(ScrollScene, AScrollbarMovedBySomeoneElseLeadsTheContent) {
    bar->setValue(0.25f);
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(contentX(), -200);
    // The transform went along: the strip's anchor reference is the view's left edge.
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -200 + content->anchorReference().x);
    // A scene or runner writing the field directly, without setValue, leads as well.
    std::string why;
    ASSERT_TRUE(bar->typeInfo().field("value")->set(*bar, Value(1.0f), why)) << why;
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(contentX(), -800);
    // The content leads again once it moves.
    content->setAnchoredPosition({-400, 0});
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_FLOAT_EQ(contentX(), -400);
}

TEST_F(ScrollScene, ClampingHoldsTheContentInsideTheView) {
    struct Case {
        bool clamped;
        float width;  // content width
        float from;
        float to;
        float value;
        float size;
    };
    const Case cases[] = {
        {true, 1200, 150, 0, 0, 1.0f / 3},       // past the start
        {true, 1200, -1000, -800, 1, 1.0f / 3},  // past the end
        {true, 1200, -300, -300, 0.375f, 1.0f / 3},
        {true, 300, -50, 0, 0, 1},  // no room: its left edge on the view's
        {false, 1200, -1000, -1000, 1, 1.0f / 3},
        {false, 1200, 150, 150, 0, 1.0f / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clamped) + " " + std::to_string(c.width) + " " +
                     std::to_string(c.from));
        scroll->clamped = c.clamped;
        content->setSizeDelta({c.width, 200});
        content->setAnchoredPosition({c.from, 0});
        engine.frame(kFrame);
        EXPECT_FLOAT_EQ(contentX(), c.to);
        EXPECT_FLOAT_EQ(bar->value(), c.value);
        EXPECT_FLOAT_EQ(bar->size(), c.size);
    }
}

TEST_F(ScrollScene, AViewportOtherThanTheContentsParentBoundsTheContent) {
    // A 200-wide window in the middle of the view: its left edge lies 100 pixels right of
    // the strip's at anchored x = 0, and the strip has 1000 pixels of room in it.
    Object& window = widget(*view, "Window", {0, 0}, {200, 200});
    scroll->viewport = window.getComponent<RectTransform>()->refAs<RectTransform>();
    struct Case {
        float from, to, value;
    };
    const Case cases[] = {
        {0, 0, 0.1f},        // inside: left alone
        {150, 100, 0},       // past the start: its left edge on the window's
        {-1000, -900, 1},    // past the end: its right edge on the window's
        {-400, -400, 0.5f},  // halfway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        content->setAnchoredPosition({c.from, 0});
        engine.frame(kFrame);
        EXPECT_FLOAT_EQ(contentX(), c.to);
        EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, c.value);
        EXPECT_FLOAT_EQ(bar->value(), c.value);
        EXPECT_FLOAT_EQ(bar->size(), 1.0f / 6);
    }
}

TEST_F(ScrollScene, APressBecomesADragOnlyPastTheThreshold) {
    const Vec2 p = cardPoint();
    ASSERT_EQ(ui->pointerDown(p), cardButton);
    EXPECT_FALSE(ui->pointerMove(p + Vec2(-9, 0)));  // a shaky tap
    EXPECT_EQ(ui->heldButton(), cardButton);
    EXPECT_EQ(contentX(), 0);

    EXPECT_TRUE(ui->pointerMove(p + Vec2(-100, 0)));
    EXPECT_EQ(ui->heldButton(), nullptr);  // the card let go
    EXPECT_TRUE(ui->holdsPointer());       // the drag has it
    EXPECT_EQ(ui->draggedScrollRect(), scroll);
    EXPECT_FLOAT_EQ(contentX(), -100);                 // follows from where the pointer went down
    EXPECT_TRUE(ui->pointerMove(p + Vec2(-250, 40)));  // the strip only scrolls sideways
    EXPECT_FLOAT_EQ(contentX(), -250);
    EXPECT_EQ(content->currentAnchoredPosition().y, 0);
    EXPECT_EQ(ui->pointerUp(p + Vec2(-250, 40)), nullptr);
    EXPECT_TRUE(probe->log.empty());  // a drag never clicks
    EXPECT_FALSE(ui->holdsPointer());

    // A tap that stays put still clicks the card.
    engine.frame(kFrame);
    const Vec2 q = cardPoint();
    ui->pointerDown(q);
    ui->pointerMove(q + Vec2(3, 3));
    EXPECT_EQ(ui->pointerUp(q + Vec2(3, 3)), cardButton);
    EXPECT_EQ(probe->log, std::vector<std::string>{"Clicked"});
}

TEST_F(ScrollScene, DragsGoByScreenPixelsOnAnyScreen) {
    struct Case {
        Vec2 screen;
        float pixels;
        float units;
    };
    // The canvas matches the height: on a 960x540 screen a pixel is two reference pixels.
    for (Case c : {Case{{1920, 1080}, -120, -120}, Case{{960, 540}, -120, -240},
                   Case{{3840, 2160}, -120, -60}}) {
        SCOPED_TRACE(c.screen.x);
        ui->setScreenSize(c.screen);
        content->setAnchoredPosition({0, 0});
        engine.frame(kFrame);
        const Vec2 p = cardPoint();
        ui->pointerDown(p, 3);
        ui->pointerMove(p + Vec2(c.pixels, 0), 3);
        ui->pointerUp(p + Vec2(c.pixels, 0), 3);
        EXPECT_FLOAT_EQ(contentX(), c.units);
    }
}

TEST_F(ScrollScene, DraggingPastAnEndStopsThereAndComesBackWithThePointer) {
    const Vec2 p = cardPoint();
    ui->pointerDown(p);
    ui->pointerMove(p + Vec2(300, 0));
    EXPECT_EQ(contentX(), 0);
    ui->pointerMove(p + Vec2(-2000, 0));
    EXPECT_FLOAT_EQ(contentX(), -800);
    ui->pointerMove(p + Vec2(-50, 0));
    EXPECT_FLOAT_EQ(contentX(), -50);
    ui->pointerUp(p + Vec2(-50, 0));
}

TEST_F(ScrollScene, ASwipeCoastsSlowsAndStops) {
    struct Case {
        bool inertia;
        float rate;
        bool coasts;
    };
    // A rate above 1 from a scene would speed the coast up; it keeps the speed instead.
    for (Case c : {Case{true, 0.135f, true}, Case{false, 0.135f, false}, Case{true, 5, true}}) {
        SCOPED_TRACE(std::to_string(c.inertia) + " " + std::to_string(c.rate));
        scroll->inertia = c.inertia;
        scroll->decelerationRate = c.rate;
        content->setAnchoredPosition({0, 0});
        engine.frame(kFrame);
        Vec2 p = cardPoint();
        ui->pointerDown(p);
        for (int i = 0; i < 6; ++i) {  // 20 px a frame to the left: 1200 px/s
            p.x -= 20;
            ui->pointerMove(p);
            engine.frame(kFrame);
        }
        ui->pointerUp(p);
        const float released = contentX();
        engine.frame(kFrame);
        const float next = contentX();
        if (!c.coasts) {
            EXPECT_EQ(next, released);
            continue;
        }
        EXPECT_LT(next, released);
        EXPECT_LT(scroll->velocity().x, 0);
        float step = released - next;
        for (int i = 0; i < 30; ++i) {
            const float before = contentX();
            engine.frame(kFrame);
            EXPECT_LE(before - contentX(), step + 1e-3f);  // slowing down
            step = before - contentX();
        }
        // It stops on its own, or at the end of the strip.
        for (int i = 0; i < 600 && scroll->velocity() != Vec2(0, 0); ++i) engine.frame(kFrame);
        EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
        EXPECT_GE(contentX(), -800);
    }
}

TEST_F(ScrollScene, OnlyPointersThatReachTheViewDragIt) {
    struct Case {
        const char* what;
        bool reaches;
    };
    for (Case c : {Case{"open", true}, Case{"covered", false}, Case{"disabled", false},
                   Case{"outside", false}}) {
        SCOPED_TRACE(c.what);
        content->setAnchoredPosition({0, 0});
        engine.frame(kFrame);
        Object* cover = nullptr;
        Vec2 from = at({150, 0});  // empty view, right of the card
        const std::string what = c.what;
        if (what == "covered") {
            cover = &canvas("Cover", 5);
            widget(*cover, "Sheet", {0, 0}, {1920, 1080}).addComponent<Image>();
        }
        if (what == "disabled") scroll->setEnabled(false);
        if (what == "outside") from = at({0, 300});
        ui->pointerDown(from);
        ui->pointerMove(from + Vec2(-100, 0));
        ui->pointerUp(from + Vec2(-100, 0));
        EXPECT_EQ(contentX(), c.reaches ? -100 : 0);
        if (cover) engine.destroy(*cover);
        scroll->setEnabled(true);
        engine.frame(kFrame);
    }
}

TEST_F(ScrollScene, DragBySwipesThroughThePointerPath) {
    scroll->DragBy(-300, 0);
    EXPECT_FLOAT_EQ(contentX(), -300);
    EXPECT_TRUE(probe->log.empty());
    EXPECT_EQ(ui->draggedScrollRect(UiSystem::kToolPointer), nullptr);  // lifted
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(bar->value(), 0.375f);
    // A dialog over the view takes the swipe.
    Object& cover = canvas("Cover", 5);
    widget(cover, "Sheet", {0, 0}, {1920, 1080}).addComponent<Image>();
    scroll->DragBy(300, 0);
    EXPECT_FLOAT_EQ(contentX(), -300);
}

TEST_F(ScrollScene, AScrollbarHandleFollowsThePointer) {
    // The bar is 600 px from x = 660; its handle is a third of it, so 400 px of travel.
    const float y = at({0, -200}).y;
    // Grabbed at its middle and moved 100 px: a quarter of the travel.
    ui->pointerDown({760, y});
    EXPECT_EQ(ui->heldScrollbar(), bar);
    EXPECT_TRUE(ui->pointerMove({860, y}));
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    ui->pointerMove({2000, y});  // past the end
    EXPECT_FLOAT_EQ(bar->value(), 1);
    ui->pointerUp({2000, y});
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(contentX(), -800);  // the content went along
    // Pressed beside the handle, the handle's middle jumps under the pointer.
    ui->pointerDown({960, y});
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    ui->pointerUp({960, y});
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(contentX(), -400);
    // A bar that is not interactable takes nothing and blocks the point.
    bar->interactable = false;
    ui->pointerDown({1100, y});
    EXPECT_EQ(ui->heldScrollbar(), nullptr);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST(ScrollbarDrag, TheHandleMovesAlongTheBarsDirection) {
    // A 100x100 bar at (0, 0), handle a fifth of it, value 0.5: the handle spans 40..60.
    const Rect barRect{{0, 0}, {100, 100}};
    struct Case {
        int direction;
        Vec2 point;   // where the pointer goes down: the handle's start edge + 5
        Vec2 moveTo;  // then moves
        float value;
    };
    const Case cases[] = {
        {0, {45, 50}, {65, 50}, 0.75f},  // left to right
        {1, {55, 50}, {35, 50}, 0.75f},  // right to left
        {2, {50, 55}, {50, 35}, 0.75f},  // bottom to top (screen y down)
        {3, {50, 45}, {50, 65}, 0.75f},  // top to bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        Scrollbar bar;
        bar.direction = c.direction;
        bar.setSize(0.2f);
        bar.setValue(0.5f);
        const float grab = bar.grabPoint(barRect, c.point);
        EXPECT_FLOAT_EQ(grab, 0.25f);
        bar.dragTo(barRect, c.moveTo, grab);
        EXPECT_FLOAT_EQ(bar.value(), c.value);
    }
    // A handle that fills the bar cannot move.
    Scrollbar full;
    full.setSize(1);
    full.setValue(0.3f);
    full.dragTo(barRect, {90, 50}, full.grabPoint(barRect, {10, 50}));
    EXPECT_FLOAT_EQ(full.value(), 0.3f);
}

}  // namespace
}  // namespace rc::test
