// Hints and the tutorial's texts stay on the screen at the common shapes of desktop
// windows: every glyph the frame draws lies inside the window.

#include <imgui.h>

#include <string>

#include "game/common/runtimeinstruction.h"
#include "tests/render/desktop_fixture.h"

namespace rc::render::test {

namespace {

// The glyphs of the last frame (font atlas quads that are not its white pixel) that lie
// past the window's edges, named by where they are.
std::string glyphsOffScreen(float w, float h) {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return "no frame drawn";
    const ImTextureID font = ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    float right = 0, bottom = 0, left = 0, top = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.TextureId != font) continue;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const ImDrawVert& v =
                    list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
                if (v.uv.x == white.x && v.uv.y == white.y) continue;
                right = std::max(right, v.pos.x - w);
                bottom = std::max(bottom, v.pos.y - h);
                left = std::max(left, -v.pos.x);
                top = std::max(top, -v.pos.y);
            }
        }
    }
    std::string s;
    auto say = [&](const char* edge, float by) {
        if (by > 1) s += std::string(edge) + " by " + std::to_string(int(by)) + " px; ";
    };
    say("past the right edge", right);
    say("past the bottom", bottom);
    say("past the left edge", left);
    say("past the top", top);
    return s;
}

}  // namespace

TEST_F(DesktopInput, HintsStayInsideTheWindowAtCommonShapes) {
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(0, error)) << error;
    ASSERT_TRUE(until([&] { return reachable("OK"); }, 400));
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return !open("Objective"); }, 120));
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{800, 600}, Shape{1024, 768}, Shape{1280, 1024}, Shape{1280, 720},
                          Shape{1920, 1080}, Shape{2560, 1080}, Shape{1366, 768}, Shape{960, 1080},
                          Shape{640, 720}, Shape{480, 720}}) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), s.w, s.h);
        frames(5);
        ASSERT_EQ(client_.width(), s.w) << "the window did not take the size";
        // The longest hint a mission shows, and the accelerator's lesson beside its button.
        if (auto* hints = game::runtimeinstruction::instance.get())
            hints->showins("now park  folklifter in garrage and take  deploy truck to garrage", 5);
        Picture shot;
        frames(2, &shot);
        keep(shot, "hints_" + name + ".png");
        EXPECT_EQ(glyphsOffScreen(float(s.w), float(s.h)), "");
    }
}

}  // namespace rc::render::test
