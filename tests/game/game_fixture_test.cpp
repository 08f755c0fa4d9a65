/*
 * Loads a small canvas through the fixture and checks that a fillAmount written in YAML reaches
 * the Image and still holds after two frames.
 */
#include "tests/game/game_fixture.h"

#include "platform/ui/image.h"

namespace {

class GameFixtureTest : public GameFixture {};

TEST_F(GameFixtureTest, LoadsASnippetWithPlatformComponents) {
    load(R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Bar
        components: [{type: RectTransform}, {type: Image, fillAmount: 0.25}]
)");
    frames(2);
    EXPECT_FLOAT_EQ(get<rc::Image>("/Canvas/Bar").fillAmount(), 0.25f);
}

}  // namespace
