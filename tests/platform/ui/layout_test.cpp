// Widget rectangles: anchors, pivot, size and scale through the parents to the screen.

#include <functional>
#include <string>

#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// The widget set-ups that `build` knows. Each exercises a different mix of anchors, pivot, size
// and parent scale, and the expected rectangles in the tests below depend on the exact numbers
// used there.
enum class Shape { Centred, BottomLeft, InsetStretch, TopRight, InHalfScaledPanel };

// Builds one widget of the given shape on `canvasObj` and returns it.
Object& build(Object& canvasObj, Shape shape) {
    Engine& e = canvasObj.engine();
    Object& o = e.createObject("W", &canvasObj);
    auto& rt = o.addComponent<RectTransform>();
    switch (shape) {
        case Shape::Centred:
            rt.setSizeDelta({200, 100});
            break;
        // Anchors and positions count y upwards from the bottom, while screen rectangles count it
        // downwards from the top. On a 1080 high screen, a position of 30 and a height of 50
        // therefore give y from 1000 to 1050.
        case Shape::BottomLeft:
            rt.setAnchors({0, 0}, {0, 0});
            rt.setPivot({0, 0});
            rt.setAnchoredPosition({20, 30});
            rt.setSizeDelta({100, 50});
            break;
        // With the anchors spread over the whole parent, the size is added to the parent's size
        // instead of standing alone: 1920 - 40 = 1880 wide, and the centred pivot leaves 20 on
        // either side.
        case Shape::InsetStretch:
            rt.setAnchors({0, 0}, {1, 1});
            rt.setSizeDelta({-40, -40});
            break;
        case Shape::TopRight:
            rt.setAnchors({1, 1}, {1, 1});
            rt.setPivot({1, 1});
            rt.setAnchoredPosition({-10, -10});
            rt.setSizeDelta({300, 100});
            break;
        // The child is returned, not the panel, so the caller measures a rectangle that has gone
        // through the parent's scale. The 400 panel shrinks to 200 about its centre, putting its
        // top-left at (860, 440) on a 1920x1080 screen, and the child's 100 becomes 50.
        case Shape::InHalfScaledPanel: {
            rt.setSizeDelta({400, 400});
            o.transform().setLocalScale({0.5f, 0.5f, 1});
            Object& child = e.createObject("Child", &o);
            auto& crt = child.addComponent<RectTransform>();
            crt.setAnchors({0, 1}, {0, 1});
            crt.setPivot({0, 1});
            crt.setSizeDelta({100, 100});
            return child;
        }
    }
    return o;
}

// One screen and widget pairing. `expected` is in screen pixels with the top-left corner as
// origin, after the canvas scale has been applied.
struct LayoutCase {
    const char* name;
    Vec2 screen;
    float match;  // 0 width, 1 height
    Shape shape;
    Rect expected;
};

TEST_F(UiScene, ScreenRectFollowsAnchorsOnEveryScreenShape) {
    const float third = 1.0f / 3.0f;
    const LayoutCase cases[] = {
        // 16:9 at the reference size: reference pixels are screen pixels.
        {"16:9 centred", {1920, 1080}, 1, Shape::Centred, {{860, 490}, {1060, 590}}},
        {"16:9 bottom-left", {1920, 1080}, 1, Shape::BottomLeft, {{20, 1000}, {120, 1050}}},
        {"16:9 inset", {1920, 1080}, 1, Shape::InsetStretch, {{20, 20}, {1900, 1060}}},
        {"16:9 top-right", {1920, 1080}, 1, Shape::TopRight, {{1610, 10}, {1910, 110}}},
        {"16:9 scaled panel", {1920, 1080}, 1, Shape::InHalfScaledPanel, {{860, 440}, {910, 490}}},
        // 16:9 smaller: everything scales by 2/3.
        {"720p centred",
         {1280, 720},
         1,
         Shape::Centred,
         {{640 - 200 * third, 360 - 100 * third}, {640 + 200 * third, 360 + 100 * third}}},
        {"720p bottom-left",
         {1280, 720},
         1,
         Shape::BottomLeft,
         {{40 * third, 720 - 160 * third}, {80, 700}}},
        {"720p inset",
         {1280, 720},
         1,
         Shape::InsetStretch,
         {{40 * third, 40 * third}, {1280 - 40 * third, 720 - 40 * third}}},
        // 20:9 matching height: same pixel sizes, the extra width opens at the sides.
        {"20:9 centred", {2400, 1080}, 1, Shape::Centred, {{1100, 490}, {1300, 590}}},
        {"20:9 bottom-left", {2400, 1080}, 1, Shape::BottomLeft, {{20, 1000}, {120, 1050}}},
        {"20:9 inset", {2400, 1080}, 1, Shape::InsetStretch, {{20, 20}, {2380, 1060}}},
        {"20:9 top-right", {2400, 1080}, 1, Shape::TopRight, {{2090, 10}, {2390, 110}}},
        {"20:9 scaled panel",
         {2400, 1080},
         1,
         Shape::InHalfScaledPanel,
         {{1100, 440}, {1150, 490}}},
        // 4:3 matching width: scale 0.75.
        {"4:3 width centred", {1440, 1080}, 0, Shape::Centred, {{645, 502.5f}, {795, 577.5f}}},
        {"4:3 width top-right",
         {1440, 1080},
         0,
         Shape::TopRight,
         {{1440 - 232.5f, 7.5f}, {1440 - 7.5f, 82.5f}}},
        // 4:3 blending halfway: scale sqrt(0.75 * 1).
        {"4:3 blend centred",
         {1440, 1080},
         0.5f,
         Shape::Centred,
         {{720 - 100 * 0.8660254f, 540 - 50 * 0.8660254f},
          {720 + 100 * 0.8660254f, 540 + 50 * 0.8660254f}}},
    };
    for (const auto& c : cases) {
        ui->setScreenSize(c.screen);
        Object& root = canvas(c.name);
        // The match picks the canvas scale, so it is set before the rectangle is read. On
        // 1440x1080 the width ratio is 0.75 and the height ratio is 1: match 0 gives 0.75, 1 would
        // give 1, and 0.5 gives their geometric mean, about 0.866.
        root.getComponent<Canvas>()->matchWidthOrHeight = c.match;
        const Rect r = build(root, c.shape).getComponent<RectTransform>()->screenRect();
        // Scales such as 2/3 and the square root of 0.75 have no exact float value, so the edges
        // are compared within a thousandth of a pixel.
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3) << c.name;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3) << c.name;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3) << c.name;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3) << c.name;
        // Every case builds a canvas of its own, and switching it off keeps finished cases from
        // piling up as active canvases in the shared scene.
        root.setActive(false);
    }
}

TEST_F(UiScene, DegenerateLayoutsAreEmptyNotBroken) {
    Object& hidden = canvas("Hidden", 0, {0, 0, 0});
    EXPECT_TRUE(build(hidden, Shape::Centred).getComponent<RectTransform>()->screenRect().empty())
        << "a canvas scaled to zero lays everything out empty";

    Object& flat = canvas("Flat", 0, {1, 1, 0});
    EXPECT_FALSE(build(flat, Shape::Centred).getComponent<RectTransform>()->screenRect().empty())
        << "only x and y of a canvas scale matter";

    // Centred anchors add no parent size, so a size of -50 stays negative. It has to come out as
    // an empty rectangle, not one with its edges swapped.
    Object& shrunk = canvas("Shrunk");
    Object& w = build(shrunk, Shape::Centred);
    w.getComponent<RectTransform>()->setSizeDelta({-50, 100});
    EXPECT_TRUE(w.getComponent<RectTransform>()->screenRect().empty()) << "negative size";

    // Unmirrored, the widget covers x from 20 to 120. Reflected about the centre at 960 this
    // becomes 1800 to 1900, with min still the smaller edge; y is untouched.
    Object& mirrored = canvas("Mirrored", 0, {-1, 1, 1});
    EXPECT_EQ(build(mirrored, Shape::BottomLeft).getComponent<RectTransform>()->screenRect(),
              (Rect{{1800, 1000}, {1900, 1050}}))
        << "a negative scale mirrors about the canvas centre";

    Object& stray = engine.createObject("NoCanvas");
    EXPECT_TRUE(stray.addComponent<RectTransform>().screenRect().empty());

    // The canvas scale is a ratio to the reference size, so zero would mean a division by zero.
    // The expected rectangle is the plain 200x100 widget centred at scale 1.
    Object& bad = canvas("BadReference");
    bad.getComponent<Canvas>()->referenceSize = {0, 0, 0};
    EXPECT_EQ(build(bad, Shape::Centred).getComponent<RectTransform>()->screenRect(),
              (Rect{{860, 490}, {1060, 590}}))
        << "an empty reference size falls back to screen pixels";

    // This comes last because the screen size belongs to the whole scene, and the checks above
    // rely on the full-sized screen.
    ui->setScreenSize({0, 0});  // a minimised window
    EXPECT_TRUE(w.getComponent<RectTransform>()->screenRect().empty());
    EXPECT_TRUE(ui->drawList().empty());
    EXPECT_EQ(ui->buttonAt({0, 0}), nullptr);
}

TEST_F(UiScene, ZeroSizedPanelStillShowsItsChildren) {
    Object& root = canvas("Root");
    // Being empty removes only the panel's own image. A walk that dropped the whole subtree at an
    // empty rectangle would lose the button as well, both from the list and from hit testing.
    Object& panel = widget(root, "Panel", {0, 0}, {0, 0});
    panel.addComponent<Image>();
    Button& b = button(panel, "Inside", 1, {300, 0});
    const auto items = ui->drawList();
    ASSERT_EQ(items.size(), 1u) << "the empty panel's own image is not drawn";
    EXPECT_EQ(items[0].button, &b);
    EXPECT_EQ(ui->buttonAt(at({300, 0})), &b);
}

TEST_F(UiScene, DrawListIsBackToFront) {
    // The canvases are made in an order that matches neither their sorting orders nor its reverse,
    // so the expected list can come only from sorting by order.
    Object& top = canvas("Top", 5);
    Object& bottom = canvas("Bottom", -1);
    Object& mid = canvas("Mid", 0);
    button(bottom, "B", 1);
    Object& panel = widget(mid, "Panel", {0, 0}, {800, 600});
    Image& panelImage = panel.addComponent<Image>();
    Button& first = button(panel, "First", 2);
    Button& second = button(panel, "Second", 3);
    Text& label = second.object().addComponent<Text>();
    button(top, "T", 4);
    // A disabled image must leave no entry at all, which is why "Mid/Off" is missing from the
    // expected names.
    widget(mid, "Off", {0, 0}, {10, 10}).addComponent<Image>().setEnabled(false);

    std::vector<std::string> order;
    // An item carries either an image or a text. An object with both gives two items, image first,
    // so "Mid/Second" appears twice and its label is drawn over its background.
    for (const auto& item : ui->drawList())
        order.push_back(item.canvas->object().name() + "/" +
                        (item.image ? item.image->object().name() : item.text->object().name()) +
                        (item.text ? ":text" : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"Bottom/B", "Mid/Panel", "Mid/First", "Mid/Second",
                                               "Mid/Second:text", "Top/T"}));

    // Indexes follow the order checked above: 1 is the panel, which lies in no button and so has
    // none, 2 is the first button's image and 4 is the second button's text.
    const auto items = ui->drawList();
    EXPECT_EQ(items[1].image, &panelImage);
    EXPECT_EQ(items[1].button, nullptr);
    EXPECT_EQ(items[2].button, &first);
    EXPECT_EQ(items[4].text, &label);
    EXPECT_EQ(items[4].button, &second) << "the label belongs to its button";

    EXPECT_EQ(ui->canvases(),
              (std::vector<const Canvas*>{bottom.getComponent<Canvas>(), mid.getComponent<Canvas>(),
                                          top.getComponent<Canvas>()}));
}

// A point's button found from the front-most target alone is the one the whole draw list
// names, over layers that cover, pass clicks through, nest and hide one another.
TEST_F(UiScene, ButtonAtAPointIsTheDrawListsAnswer) {
    Object& back = canvas("Back", 0);
    Object& front = canvas("Front", 2);
    Object& mid = canvas("Mid", 1);
    button(back, "Wide", 1, {0, 0}, {1600, 900});
    Button& off = button(back, "Off", 2, {-500, 200}, {300, 300});
    off.interactable = false;
    // A picture on top covers part of the wide button; a label without raycasts does not.
    widget(mid, "Picture", {300, 0}, {200, 200}).addComponent<Image>();
    Object& ghost = widget(mid, "Ghost", {-300, -200}, {300, 200});
    ghost.addComponent<Image>().raycastTarget = false;
    Object& label = widget(mid, "Label", {0, 300}, {400, 100});
    label.addComponent<Text>();
    // A button inside a button, a panel of no size holding one, a shrunk-away subtree.
    Button& outer = button(front, "Outer", 3, {500, -250}, {400, 300});
    button(outer.object(), "Inner", 4, {50, 0}, {100, 100});
    Object& empty = widget(front, "Empty", {-600, -300}, {0, 0});
    button(empty, "InEmpty", 5, {0, 0}, {150, 150});
    // The zero x scale sits on the parent, so "Hidden" keeps a normal size of its own and vanishes
    // only through what it inherits. Both ways of finding a button have to skip it.
    Object& gone = widget(front, "Gone", {0, -350}, {300, 100});
    button(gone, "Hidden", 6, {0, 0}, {300, 100});
    gone.transform().setLocalScale({0, 1, 1});
    widget(front, "Dark", {700, 350}, {200, 200}).setActive(false);
    Object& textButton = widget(front, "TextButton", {-700, 350}, {200, 100});
    textButton.addComponent<Text>().raycastTarget = true;
    textButton.addComponent<Button>();

    // Compares three answers at each point: the static search over a full draw list, which serves
    // as the reference, the scene's own system, and a new system that is never asked for its list.
    // The new one is made on each call so that it starts with nothing laid out.
    auto expectSameEverywhere = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<UiDrawItem> items = ui->drawList();
        // The engine's UI answers a point from the list it keeps; one that has laid out
        // nothing yet walks from the front.
        UiSystem walker(engine, ui->screenSize());
        // Counts the points that hit a button. Without this, a scene in which all the answers were
        // null would agree everywhere and prove nothing.
        int onButtons = 0;
        for (float x = 0; x <= 1920; x += 30) {
            for (float y = 0; y <= 1080; y += 30) {
                Button* want = UiSystem::buttonAt(items, {x, y});
                ASSERT_EQ(walker.buttonAt({x, y}), want) << "at " << x << ", " << y;
                ASSERT_EQ(ui->buttonAt({x, y}), want) << "at " << x << ", " << y;
                onButtons += want != nullptr;
            }
        }
        EXPECT_GT(onButtons, 0);
    };
    expectSameEverywhere("as built");
    // Going from 2 to -1 puts this canvas below "Back" at 0, so its buttons now compete from
    // underneath the wide one.
    front.getComponent<Canvas>()->sortingOrder = -1;
    expectSameEverywhere("the front canvas sent to the back");
    // With `outer` off, "Inner" is still an enabled button inside it. The ghost has no button, so
    // once it takes hits it can block the wide button below rather than let the point through.
    outer.setEnabled(false);
    ghost.getComponent<Image>()->raycastTarget = true;
    expectSameEverywhere("the outer button off and the ghost taking hits");
}

// The draw list is kept while the UI stands, and every kind of change to what it is made
// of shows in the next query, list or point, as a new layout of the same scene has it.
TEST_F(UiScene, AKeptDrawListFollowsEveryChange) {
    Object& back = canvas("Back", 0);
    Object& front = canvas("Front", 1);
    button(back, "Wide", 1, {0, 0}, {1400, 800});
    Object& panel = widget(front, "Panel", {300, 100}, {500, 400});
    Image& picture = panel.addComponent<Image>();
    Button& inner = button(panel, "Inner", 2, {50, 0}, {200, 100});
    Object& label = widget(front, "Label", {-400, -200}, {300, 100});
    Text& text = label.addComponent<Text>();
    text.raycastTarget = true;
    label.addComponent<Button>();
    Object& later = widget(front, "Later", {-300, 300}, {200, 200});
    later.addComponent<Image>();
    // Starts hidden so that a later change can show it and bring in a graphic that the kept list
    // has never held.
    later.setActive(false);
    // No rect of its own: it fills the panel.
    engine.createObject("Fill", &panel).addComponent<Image>().raycastTarget = false;
    RectTransform& rect = *panel.getComponent<RectTransform>();
    Canvas& frontCanvas = *front.getComponent<Canvas>();
    // Runs one frame before the first check, so the changes below start from a scene that has
    // already been through a frame's end.
    engine.frame(0);

    // Compares the list held by the scene's system with that of a system created on the spot,
    // which has nothing kept and must lay out the current scene. Any change the kept list missed
    // shows as a difference in an item or in a point's button.
    auto expectAsLaidOutAnew = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const std::vector<UiDrawItem> kept = ui->drawList();
        UiSystem fresh(engine, ui->screenSize());
        const std::vector<UiDrawItem> anew = fresh.drawList();
        // Stops here on a mismatch, since the loop below uses the same index in both lists.
        ASSERT_EQ(kept.size(), anew.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].image, anew[i].image) << i;
            EXPECT_EQ(kept[i].text, anew[i].text) << i;
            EXPECT_EQ(kept[i].button, anew[i].button) << i;
            EXPECT_EQ(kept[i].canvas, anew[i].canvas) << i;
            EXPECT_EQ(kept[i].rect, anew[i].rect) << i;
            EXPECT_EQ(kept[i].scale, anew[i].scale) << i;
            EXPECT_EQ(kept[i].hitTarget, anew[i].hitTarget) << i;
        }
        // Read on each call because one of the changes resizes the screen, and the grid of points
        // has to cover the current one.
        const Vec2 screen = ui->screenSize();
        for (float x = 0; x <= screen.x; x += 40)
            for (float y = 0; y <= screen.y; y += 40)
                ASSERT_EQ(ui->buttonAt({x, y}), UiSystem::buttonAt(anew, {x, y}))
                    << "at " << x << ", " << y;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each is applied to the scene the earlier ones left, so their order
    // matters. Some write public fields directly and others go through setters, and both have to
    // be noticed. The row destroying `inner` stays last, because rows before it still use that
    // button.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a rect's anchored position", [&] { rect.anchoredPosition.x += 40; }},
        {"a rect's size", [&] { rect.sizeDelta.y -= 150; }},
        {"a rect's anchors",
         [&] {
             rect.setAnchors({0.2f, 0.2f}, {0.6f, 0.8f});
         }},
        {"a rect's pivot",
         [&] {
             rect.setPivot({0, 1});
         }},
        {"the frame's end syncing them", [&] { engine.frame(0); }},
        {"a transform moved",
         [&] {
             panel.transform().setLocalPosition({-100, -50, 0});
         }},
        {"a transform scaled",
         [&] {
             inner.transform().setLocalScale({0.5f, 2, 1});
         }},
        {"a subtree scaled away",
         [&] {
             panel.transform().setLocalScale({0, 1, 1});
         }},
        {"and back",
         [&] {
             panel.transform().setLocalScale({1, 1, 1});
         }},
        {"an object shown", [&] { later.setActive(true); }},
        {"an object hidden", [&] { label.setActive(false); }},
        {"and shown again", [&] { label.setActive(true); }},
        {"a graphic turned off", [&] { picture.setEnabled(false); }},
        {"a graphic's raycast flag", [&] { text.raycastTarget = false; }},
        {"a button turned off", [&] { inner.setEnabled(false); }},
        {"a canvas's order", [&] { frontCanvas.sortingOrder = -1; }},
        {"a canvas scaled",
         [&] {
             front.transform().setLocalScale({0.5f, 0.5f, 1});
         }},
        {"the screen's size",
         [&] {
             ui->setScreenSize({1280, 720});
         }},
        {"a widget made",
         [&] {
             button(front, "Made", 3, {0, -300}, {300, 100});
         }},
        {"a widget moved under another parent", [&] { later.setParent(&inner.object(), false); }},
        {"a widget destroyed",
         [&] {
             engine.destroy(inner.object());
             engine.frame(0);
         }},
    };
    expectAsLaidOutAnew("as built");
    for (const Change& c : changes) {
        // Makes sure a list exists that the change can turn stale; a first layout made after the
        // change would be right without noticing anything.
        ui->drawList();  // kept before the change
        c.apply();
        expectAsLaidOutAnew(c.what);
    }
}

// Canvases of equal order are drawn in hierarchy order, read again once the hierarchy
// changes; a change of order alone takes effect at once.
TEST_F(UiScene, CanvasOrderFollowsChangesOfHierarchyAndOrder) {
    // Both canvases get the same default order, so only their place in the hierarchy decides
    // between them.
    Object& a = canvas("A");
    Object& b = canvas("B");
    const Canvas* ca = a.getComponent<Canvas>();
    Canvas* cb = b.getComponent<Canvas>();
    using List = std::vector<const Canvas*>;
    EXPECT_EQ(ui->canvases(), (List{ca, cb}));

    // Moving A beneath a later root changes the tie without touching any sorting order, so a list
    // sorted once and kept would still put A first.
    Object& holder = engine.createObject("Holder");  // a root after B
    a.setParent(&holder);
    EXPECT_EQ(ui->canvases(), (List{cb, ca})) << "A now lies under a root made after B";

    // Nothing moves in the hierarchy here. The new order alone must outweigh B's earlier place
    // among the roots.
    cb->sortingOrder = 1;
    EXPECT_EQ(ui->canvases(), (List{ca, cb})) << "a higher order draws later";

    // C ties with B at order 1 and is the later root, so it is drawn after B.
    Object& c = canvas("C", 1);
    EXPECT_EQ(ui->canvases(), (List{ca, cb, c.getComponent<Canvas>()}));
    // B keeps its Canvas component and its order of 1, yet leaves the list, because only canvases
    // without another canvas above them are listed.
    b.setParent(&c);
    EXPECT_EQ(ui->canvases(), (List{ca, c.getComponent<Canvas>()}))
        << "B under C is no longer a root canvas";
}

}  // namespace
}  // namespace rc::test
