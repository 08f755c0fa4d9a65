#pragma once
// Draws the running scene's UI canvases with Dear ImGui draw lists, in the UI system's
// draw order, plus what the platform's services ask the client to show over the game: the
// minimap panel with its markers, the navigation arrow and marker toward the vehicle's
// latest target, the stand-in advertising overlay and banner, and the share toast.
//
// Widget looks: an image is its colour in its rect, shaped by its picture name ("button",
// "panel", "pill", "bar_back", "bar_fill", "mission_card", "ribbon", "lock",
// "control_wheel", "promo_paver", "arrow_left", "arrow_right"; others are plain
// rectangles) and cut by its fill; a button's own image darkens while pressed and greys
// out while not interactable; texts are DejaVu Sans, word-wrapped in their rect and
// aligned as set.
//
// Call between ImGui::NewFrame() and ImGui::Render().

#include <string>
#include <thread>
#include <vector>

#include "platform/render/scene_renderer.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_system.h"

struct ImFont;
struct ImFontAtlas;
struct ImDrawList;

namespace rc {
class Engine;
class Image;
}  // namespace rc

namespace rc::render {

struct FrameStats {
    float frameMs = 0;   ///< last frame, real milliseconds
    float medianMs = 0;  ///< over the recent frames
    float worstMs = 0;   ///< over the recent frames
    int meshes = 0;
};

class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();  ///< waits for the font worker; destroy ImGui's context first
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Starts rasterising the TTF font into an atlas of the painter's own on a worker
    /// thread, so the window opens meanwhile; false with `error` when the font is missing.
    /// Call while no ImGui context exists.
    bool init(const std::string& fontPath, std::string& error);
    /// Waits for the atlas and returns it, built; nullptr with `error` when the font could
    /// not be read. Create ImGui's context with it (it lives as long as the painter), then
    /// useFonts().
    ImFontAtlas* fonts(std::string& error);
    /// Makes the small size ImGui's default font in the current context.
    void useFonts();

    /// Whether the lowest thing the UI draws this frame is an opaque plain rectangle over
    /// the whole `viewport` (a splash's or a menu's background), with its colour exactly as
    /// it would be drawn. If so, the next paint() leaves it out: clear the view to
    /// `colour` instead (filling the screen through the UI's blending is the slowest part
    /// of such a frame on a software rasteriser). Call before paint(), in the same frame.
    bool backdrop(Engine& engine, Vec2 viewport, Color& colour);
    void paint(Engine& engine, const ViewTransform& view, const FrameStats* stats);

    /// The menu button the keys would press, outlined while the keys drive (empty: none).
    void setFocus(Rect r) { focus_ = r; }
    /// Fades the on-screen driving controls and sticks (true) while the keyboard or a
    /// gamepad drives; they come back at full strength once false. Only their look changes.
    void setControlsFaded(bool faded) { controlsFaded_ = faded; }

    /// Where the advertising overlay's close button is this frame (empty when none).
    Rect adCloseRect() const { return adClose_; }

    /// The font to draw `pixels`-high text with (the nearest loaded size at or above).
    ImFont* fontFor(float pixels) const;

private:
    void layOut(Engine& engine);  // the sticks and this frame's draw list
    void paintItem(ImDrawList& dl, const UiDrawItem& item);
    void paintText(ImDrawList& dl, const UiDrawItem& item);
    void paintMinimap(ImDrawList& dl, Engine& engine);
    void paintNavigation(ImDrawList& dl, Engine& engine, const ViewTransform& view);
    void paintServices(ImDrawList& dl, Engine& engine);
    void text(ImDrawList& dl, const std::string& s, Vec2 centre, float px, uint32_t colour);

    ImFontAtlas* atlas_ = nullptr;  // built by fontWorker_ until fonts() has joined it
    std::thread fontWorker_;
    std::string fontError_;       // set by the worker when the font cannot be read
    std::vector<ImFont*> fonts_;  // ascending sizes
    std::vector<float> sizes_;
    struct HandleShift {
        const void* object;  // the handle's scene object
        Vec2 shift;          // screen pixels
    };
    std::vector<HandleShift> handles_;
    std::vector<const void*> stickParts_;  // objects of the sticks' bases and handles
    bool isStickPart(const void* object) const;
    bool isControlPart(const UiDrawItem& item) const;
    std::vector<UiDrawItem> items_;  // this frame's, once laid out
    bool laidOut_ = false;           // by backdrop(), for the paint() that follows
    const Image* backdrop_ = nullptr;
    Vec2 screen_{1, 1};
    Rect adClose_;
    Rect focus_;
    bool controlsFaded_ = false;
    float controlsAlpha_ = 1;  // eases toward the faded or the full look
};

}  // namespace rc::render
