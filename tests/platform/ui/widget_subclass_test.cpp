// Widgets of classes built on the UI's own (a button with extra behaviour, a styled picture)
// draw, take hits and click exactly as the classes they extend.

#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

class ToolButton : public Behaviour<ToolButton, Button> {
public:
    static constexpr const char* kTypeName = "ToolButton";
    static void describe(TypeBuilder<ToolButton>&) {}
};

class Badge : public Behaviour<Badge, Image> {
public:
    static constexpr const char* kTypeName = "Badge";
    static void describe(TypeBuilder<Badge>&) {}
};

TEST_F(UiScene, DerivedButtonsAndPicturesActAsTheirBases) {
    Object& root = canvas("Root");
    Object& tool = widget(root, "Tool", {0, 0}, {200, 100});
    tool.addComponent<Badge>();
    auto& b = tool.addComponent<ToolButton>();
    b.onClick.push_back(wire(*probe, "LevelSelected", {7}));
    const Vec2 centre(960, 540);

    const std::vector<UiDrawItem> items = ui->drawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].image, nullptr);
    EXPECT_EQ(items[0].button, &b);
    EXPECT_EQ(ui->buttonAt(centre), &b);
    EXPECT_EQ(UiSystem::buttonAt(items, centre), &b);
    EXPECT_TRUE(ui->canReach(b));
    ui->pointerDown(centre);
    ui->pointerUp(centre);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(7)"}));

    // A derived picture on top blocks the button like any picture.
    widget(root, "Cover", {0, 0}, {50, 50}).addComponent<Badge>();
    EXPECT_EQ(ui->buttonAt(centre), nullptr);
    EXPECT_FALSE(ui->canReach(b));
}

}  // namespace
}  // namespace rc::test
