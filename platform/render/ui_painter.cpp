/*
 * Draws a frame's 2D interface into ImGui's background draw list: canvas items, minimap, target
 * arrow, adverts, share message and focus frame, plus an optional timing window. init() starts a
 * worker that bakes the fonts, and fonts() joins it and hands over the atlas, so it must run
 * before anything is painted. Within a frame, layOut() collects the draw items and stick
 * positions, either through an optional backdrop() call or from paint() itself. backdrop() tells
 * the caller which colour can stand in for a full-screen first image, and paint() then leaves that
 * image out. Pictures are not loaded: sprite names select shapes built from rectangles, circles
 * and triangles.
 */
#include "platform/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/input/input_mapper.h"
#include "platform/services/advertising.h"
#include "platform/services/joystick.h"
#include "platform/services/minimap_controller.h"
#include "platform/services/minimap_marker.h"
#include "platform/services/navigation_hud.h"
#include "platform/services/navigation_marker.h"
#include "platform/services/share.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/mesh_renderer.h"

namespace rc::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Clamps each channel to 0..1 and rounds to the nearest of 256 steps, so colours brightened past 1
// cannot spill into a neighbouring channel. Alpha is scaled before the clamp; 0.5 gives 127.5,
// which rounds to 128.
ImU32 toU32(Color c, float alphaScale = 1) {
    auto ch = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alphaScale));
}

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

// Scales brightness only; alpha stays, so a pressed button darkens without becoming more
// see-through.
Color shaded(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The look of a button's own picture as engines of this kind tint it.
Color buttonTint(Color c, const Button& b) {
    // A disabled button moves 60% of the way to the mean of its channels and keeps 55% of its
    // alpha. Pure red (1, 0, 0) has a mean of 0.33 and becomes about (0.6, 0.2, 0.2).
    if (!b.interactable) {
        const float grey = (c.r + c.g + c.b) / 3;
        return {c.r * 0.4f + grey * 0.6f, c.g * 0.4f + grey * 0.6f, c.b * 0.4f + grey * 0.6f,
                c.a * 0.55f};
    }
    if (b.pressed()) return shaded(c, 0.75f);
    return c;
}

// Corner radius by sprite name, relative to the shorter side so that shapes keep their look at
// different sizes. Half the shorter side gives fully round ends; large panels stop at 24 pixels,
// so a 600 by 400 panel gets 24 and not 32. Other names, the empty one included, get square
// corners, which backdrop() relies on.
float rounding(std::string_view sprite, const Rect& r) {
    const float m = std::min(r.width(), r.height());
    if (sprite == "pill" || sprite == "bar_back" || sprite == "bar_fill") return m * 0.5f;
    if (sprite == "button") return m * 0.22f;
    if (sprite == "panel" || sprite == "mission_card" || sprite == "promo_paver")
        return std::min(m * 0.08f, 24.0f);
    return 0;
}

// Turns a sprite name into drawing commands. The lock, the wheel and the arrows are complete
// pictures and return early; other names get a filled rectangle, to which some add edges or
// details. A name not listed here still shows as a plain rectangle in the image's colour.
void shape(ImDrawList& dl, std::string_view sprite, const Rect& r, Color c) {
    const ImU32 col = toU32(c);
    const ImVec2 a = im(r.min), b = im(r.max);
    if (sprite == "lock") {
        // A locked card: the picture's colour veils the card, a light padlock sits in its
        // top part.
        const float w = r.width(), h = r.height();
        dl.AddRectFilled(a, b, col, std::min(std::min(w, h) * 0.08f, 24.0f));
        // Above the card's label, which stays readable through the veil.
        const float size = std::min(w, h) * 0.26f;
        const ImVec2 centre{a.x + w * 0.5f, a.y + h * 0.15f};
        const ImU32 ink = IM_COL32(240, 240, 240, 235);
        // Screen y points down, so the angles from pi to 2 pi trace the upper half of the circle:
        // the shackle's bow. The two lines below carry its ends down to the top of the body.
        dl.PathArcTo({centre.x, centre.y - size * 0.1f}, size * 0.3f, kPi, 2 * kPi, 16);
        dl.PathStroke(ink, 0, std::max(2.0f, size * 0.12f));
        dl.AddLine({centre.x - size * 0.3f, centre.y - size * 0.1f},
                   {centre.x - size * 0.3f, centre.y + size * 0.05f}, ink,
                   std::max(2.0f, size * 0.12f));
        dl.AddLine({centre.x + size * 0.3f, centre.y - size * 0.1f},
                   {centre.x + size * 0.3f, centre.y + size * 0.05f}, ink,
                   std::max(2.0f, size * 0.12f));
        dl.AddRectFilled({centre.x - size * 0.5f, centre.y + size * 0.05f},
                         {centre.x + size * 0.5f, centre.y + size * 0.7f}, ink, size * 0.1f);
        // The keyhole takes the veil's colour, so it reads as an opening in the light body.
        dl.AddCircleFilled({centre.x, centre.y + size * 0.33f}, size * 0.09f, col);
        return;
    }
    if (sprite == "control_wheel") {
        const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        const float radius = std::min(r.width(), r.height()) * 0.5f;
        const float thick = std::max(3.0f, radius * 0.16f);
        // The stroke is centred on its radius, so pulling it in by half the thickness keeps the
        // rim's outer edge inside the rect.
        dl.AddCircle(centre, radius - thick * 0.5f, col, 48, thick);
        dl.AddCircleFilled(centre, radius * 0.22f, col, 24);
        // With y down these are one spoke straight down and two rising to the left and right, at
        // about 211 and 329 degrees.
        for (float ang : {kPi * 0.5f, kPi * 1.17f, kPi * 1.83f}) {
            dl.AddLine(centre,
                       {centre.x + std::cos(ang) * radius * 0.9f,
                        centre.y + std::sin(ang) * radius * 0.9f},
                       col, thick * 0.8f);
        }
        return;
    }
    if (sprite == "arrow_left" || sprite == "arrow_right") {
        // A button face in the picture's colour with a light arrow on it, for controls whose
        // only picture is their own (they show and hide by that one image).
        const float w = r.width(), h = r.height();
        dl.AddRectFilled(a, b, col, std::min(w, h) * 0.22f);
        const float s = std::min(w, h) * 0.3f;
        const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // The sign mirrors the triangle: its tip lies `dir * s` from the centre and its base 0.6
        // of that on the other side, so one set of points serves both arrows.
        const float dir = sprite == "arrow_left" ? -1.0f : 1.0f;
        const ImU32 ink = IM_COL32(255, 255, 255, static_cast<int>(235 * c.a));
        dl.AddTriangleFilled({centre.x + dir * s, centre.y},
                             {centre.x - dir * s * 0.6f, centre.y - s},
                             {centre.x - dir * s * 0.6f, centre.y + s}, ink);
        return;
    }
    const float round = rounding(sprite, r);
    dl.AddRectFilled(a, b, col, round);
    if (sprite == "button" || sprite == "mission_card" || sprite == "panel") {
        // A lighter top edge and a darker bottom edge give the flat shapes some depth.
        const float edge = std::clamp(r.height() * 0.06f, 1.0f, 5.0f);
        // The whole rounded rectangle is drawn again inside a thin clip band, so the highlight
        // follows the rounded corners. At a height of 50 the edge is 3 pixels: a 6-pixel light
        // band on top and a 3-pixel dark one below. Passing true intersects with the clip
        // paintItem() sets for a linear fill; without it the bands would show beyond the filled
        // part.
        dl.PushClipRect(a, {b.x, a.y + edge * 2}, true);
        dl.AddRectFilled(a, b, toU32({1, 1, 1, c.a * 0.18f}), round);
        dl.PopClipRect();
        dl.PushClipRect({a.x, b.y - edge}, b, true);
        dl.AddRectFilled(a, b, toU32({0, 0, 0, c.a * 0.22f}), round);
        dl.PopClipRect();
    }
    if (sprite == "promo_paver") {
        const float w = r.width(), h = r.height();
        const ImU32 ink = IM_COL32(40, 40, 40, 220);
        dl.AddRectFilled({a.x + w * 0.2f, a.y + h * 0.35f}, {a.x + w * 0.75f, a.y + h * 0.62f}, ink,
                         3);
        dl.AddCircleFilled({a.x + w * 0.3f, a.y + h * 0.72f}, h * 0.1f, ink);
        dl.AddCircleFilled({a.x + w * 0.68f, a.y + h * 0.72f}, h * 0.1f, ink);
    }
}

// The corner or edge a radial fill turns about, and the angle it starts from, in screen
// angles (radians, y down, 0 = +x).
void radialFrame(const Image& img, const Rect& r, Vec2& centre, float& start, float& sweep) {
    const int o = img.fillOrigin;
    switch (img.fillMethod) {
        case FillMethod::Radial90: {
            // Origins: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
            const Vec2 corners[4] = {{r.min.x, r.max.y}, r.min, {r.max.x, r.min.y}, r.max};
            const float starts[4] = {-kPi * 0.5f, 0, kPi * 0.5f, kPi};
            // The double remainder brings any origin into 0..3, negative ones too: -1 % 4 is -1 in
            // C++, and adding 4 makes it 3. A plain remainder could index before the array.
            centre = corners[(o % 4 + 4) % 4];
            start = starts[(o % 4 + 4) % 4];
            sweep = kPi * 0.5f;
            if (img.fillClockwise) start += sweep, sweep = -sweep;
            break;
        }
        case FillMethod::Radial180: {
            // Origins: 0 bottom, 1 left, 2 top, 3 right.
            const Vec2 edges[4] = {{r.center().x, r.max.y},
                                   {r.min.x, r.center().y},
                                   {r.center().x, r.min.y},
                                   {r.max.x, r.center().y}};
            const float starts[4] = {kPi, -kPi * 0.5f, 0, kPi * 0.5f};
            centre = edges[(o % 4 + 4) % 4];
            start = starts[(o % 4 + 4) % 4];
            sweep = kPi;
            // Starting from the far end with a negative sweep covers the same half circle in the
            // other direction. For the bottom origin, pi with +pi becomes 2 pi with -pi: from the
            // right, over the top, to the left.
            if (!img.fillClockwise) start += sweep, sweep = -sweep;
            break;
        }
        default: {
            // Origins: 0 bottom, 1 right, 2 top, 3 left; clockwise as seen on screen.
            const float starts[4] = {kPi * 0.5f, 0, -kPi * 0.5f, kPi};
            centre = r.center();
            start = starts[(o % 4 + 4) % 4];
            sweep = img.fillClockwise ? 2 * kPi : -2 * kPi;
            break;
        }
    }
}

// Paints the filled share of the sweep as a fan of triangles around the centre from radialFrame(),
// and lets the clip rect trim the fan to the image's rectangle.
void radialFill(ImDrawList& dl, const Image& img, const Rect& r, Color c) {
    Vec2 centre;
    float start = 0, sweep = 0;
    radialFrame(img, r, centre, start, sweep);
    const float amount = img.fillAmount();
    if (amount <= 0) return;
    // No corner is farther from the centre than one diagonal, so one and a half diagonals put the
    // fan's outer edge beyond the rect even where a slice's straight side cuts inside the circle.
    const float radius = glm::length(r.size()) * 1.5f;
    // A full turn gets 64 slices and smaller fills their share, with at least two. A
    // quarter-circle fill at one half needs 64 * 0.5 * 0.25 = 8.
    const int slices =
        std::max(2, static_cast<int>(std::ceil(64 * amount * std::abs(sweep) / (2 * kPi))));
    dl.PushClipRect(im(r.min), im(r.max), true);
    const ImU32 col = toU32(c);
    const bool round = img.sprite == "bar_fill" || img.sprite == "pill" || img.sprite == "button";
    (void)round;
    for (int i = 0; i < slices; ++i) {
        const float a0 =
            start + sweep * amount * static_cast<float>(i) / static_cast<float>(slices);
        const float a1 =
            start + sweep * amount * static_cast<float>(i + 1) / static_cast<float>(slices);
        dl.AddTriangleFilled(
            im(centre), {centre.x + std::cos(a0) * radius, centre.y + std::sin(a0) * radius},
            {centre.x + std::cos(a1) * radius, centre.y + std::sin(a1) * radius}, col);
    }
    dl.PopClipRect();
}

// How much of the rect a linear fill keeps.
Rect linearCut(const Image& img, const Rect& r) {
    Rect cut = r;
    const float a = img.fillAmount();
    if (img.fillMethod == FillMethod::Horizontal) {
        // Origin 1 keeps the right-hand part, other origins the left: a bar 200 pixels wide at
        // 0.25 keeps 50 pixels on that side.
        if (img.fillOrigin == 1)
            cut.min.x = r.max.x - r.width() * a;
        else
            cut.max.x = r.min.x + r.width() * a;
    } else {
        // With y down, min.y is the top edge, so origin 1 fills from the top downwards and other
        // origins from the bottom upwards.
        if (img.fillOrigin == 1)
            cut.max.y = r.min.y + r.height() * a;
        else
            cut.min.y = r.max.y - r.height() * a;
    }
    return cut;
}

}  // namespace

UiPainter::~UiPainter() {
    // The worker writes to this object and its atlas, so it must finish before either goes away.
    // Destroying a std::thread that is still joinable would also end the program.
    if (fontWorker_.joinable()) fontWorker_.join();
    if (atlas_) IM_DELETE(atlas_);
}

bool UiPainter::init(const std::string& fontPath, std::string& error) {
    // Opening the file here reports a missing font at once, through init()'s own result. A file
    // that exists but cannot be read as a font is found only by the worker, and fonts() reports
    // that.
    FILE* f = std::fopen(fontPath.c_str(), "rb");
    if (!f) {
        error = "the UI font " + fontPath + " is missing (install fonts-dejavu-core)";
        return false;
    }
    std::fclose(f);
    atlas_ = IM_NEW(ImFontAtlas)();
    // Rasterising the glyphs is most of a window's start, and grows with the square of the
    // size; the worker does it while the window and the GL driver come up. It only
    // touches its own atlas, and no ImGui context exists until fonts() has joined it.
    fontWorker_ = std::thread([this, fontPath] {
        // Pairs of first and last code point, ended by a zero. ImGui keeps the pointer until the
        // atlas is built, so the array has to outlive the loop body. The dash in the rewarded
        // advert's title comes from the 0x2010 range, so that text depends on it.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027,
                                         0x2190, 0x2193, 0xFFFD, 0xFFFD, 0};
        // Two sizes, each drawn scaled to the sizes near it: small print from the first,
        // titles and big buttons from the second.
        for (float px : {24.0f, 56.0f}) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            ImFont* font = atlas_->AddFontFromFileTTF(fontPath.c_str(), px, &cfg, ranges);
            if (!font) {
                // Written without a lock, because fonts() reads it only after joining the worker.
                fontError_ = "the UI font " + fontPath + " could not be read";
                return;
            }
            // fonts_ and sizes_ share their indices and grow from small to large; fontFor()
            // depends on both.
            fonts_.push_back(font);
            sizes_.push_back(px);
        }
        // The texture's pixels as the GL backend uploads them.
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Asking for the pixels is what makes ImGui build the atlas, so the slow work happens on
        // this thread. The returned pointer and sizes are not needed here.
        atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
    });
    return true;
}

ImFontAtlas* UiPainter::fonts(std::string& error) {
    // Waits for the worker if it is still running; a later call finds nothing to join and returns
    // the same result. The atlas stays owned by this painter and is deleted in its destructor, so
    // an ImGui context must not use it after that.
    if (fontWorker_.joinable()) fontWorker_.join();
    if (!fontError_.empty() || !atlas_) {
        error = fontError_.empty() ? "the UI font was not loaded" : fontError_;
        return nullptr;
    }
    return atlas_;
}

void UiPainter::useFonts() {
    // Reads what the worker filled in, so fonts() has to be called first. It also needs a current
    // ImGui context, since GetIO() belongs to one.
    if (!fonts_.empty()) ImGui::GetIO().FontDefault = fonts_.front();
}

ImFont* UiPainter::fontFor(float pixels) const {
    // Takes the smallest baked size that reaches 95% of the wanted one, so a glyph is enlarged
    // only slightly. 25 pixels asks for 23.75 and gets the 24 font; 26 asks for 24.7 and gets the
    // 56 font shrunk. Beyond the largest size that font is enlarged, and with no fonts ImGui's
    // current one is used.
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (sizes_[i] >= pixels * 0.95f) return fonts_[i];
    return fonts_.empty() ? ImGui::GetFont() : fonts_.back();
}

void UiPainter::text(ImDrawList& dl, const std::string& s, Vec2 centre, float px, uint32_t colour) {
    ImFont* font = fontFor(px);
    // The huge maximum width and the wrap width of 0 turn wrapping off, so the measured size is
    // that of the text as drawn, and half of it leads from the centre to the top-left corner
    // AddText() wants.
    const ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0, s.c_str());
    dl.AddText(font, px, {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f}, colour, s.c_str());
}

void UiPainter::paintText(ImDrawList& dl, const UiDrawItem& item) {
    const Text& t = *item.text;
    if (t.text().empty()) return;
    const float px = std::max(1.0f, static_cast<float>(t.fontSize) * item.scale);
    ImFont* font = fontFor(px);
    // The wrap function wants a scale relative to the baked size, not pixels. Text of 28 pixels
    // uses the 56 font, so its scale is 0.5.
    const float scale = px / font->FontSize;
    // A text wider than the window (a hint panel on a narrow window) wraps to the window
    // and is centred in it; its lines would run past both edges otherwise.
    Rect r = item.rect;
    if (screen_.x > 0 && r.width() > screen_.x) {
        r.min.x = 0;
        r.max.x = screen_.x;
    }
    // Word-wrap into lines that fit the rect's width.
    struct Line {
        // Both pointers lead into the string of t.text(), so that string must stay unchanged until
        // the lines are drawn below.
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = t.text().c_str();
    const char* end = s + t.text().size();
    const float wrap = std::max(1.0f, r.width());
    while (s < end) {
        const char* nl = std::find(s, end, '\n');
        const char* lineEnd = font->CalcWordWrapPositionA(scale, s, nl, wrap);
        // Keeps the loop moving when nothing fits the width: it takes one step, but not past the
        // newline. On an empty line `nl` equals `s`, so an empty entry is stored and still takes
        // up a line's height.
        if (lineEnd == s) lineEnd = std::min(nl, s + 1);
        const float w = font->CalcTextSizeA(px, 1e9f, 0, s, lineEnd).x;
        lines.push_back({s, lineEnd, w});
        s = lineEnd;
        while (s < nl && *s == ' ') ++s;
        // Steps over the newline only once the text before it is used up. A newline at the very
        // end adds no extra line, because the loop then stops.
        if (s == nl && nl < end) ++s;
    }
    const float lineHeight = px * 1.15f;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The alignment counts along rows of three: left, centre, right, from top to bottom. A value
    // of 5 gives column 2 and row 1, the right side at middle height. Reordering the enum would
    // break this.
    const int a = static_cast<int>(t.alignment);
    const int col = a % 3, row = a / 3;
    float y = row == 0 ? r.min.y : row == 1 ? r.center().y - total * 0.5f : r.max.y - total;
    const ImU32 colour = toU32(t.color);
    for (const Line& l : lines) {
        const float x = col == 0   ? r.min.x
                        : col == 1 ? r.center().x - l.width * 0.5f
                                   : r.max.x - l.width;
        // Splits the extra 15% of line height evenly above and below the glyphs: at 40 pixels a
        // line is 46 high and its text starts 3 pixels down.
        dl.AddText(font, px, {x, y + (lineHeight - px) * 0.5f}, colour, l.begin, l.end);
        y += lineHeight;
    }
}

bool UiPainter::isControlPart(const UiDrawItem& item) const {
    // Starts at the object that carries the picture or text and climbs through its parents, so a
    // label or icon inside a control counts as part of it. An item with neither picture nor text
    // is not a control part.
    const Object* o = item.image  ? &item.image->object()
                      : item.text ? &item.text->object()
                                  : nullptr;
    for (; o; o = o->parent())
        if (isDrivingControl(o->name()) || isStickPart(o)) return true;
    return false;
}

bool UiPainter::isStickPart(const void* object) const {
    // Only addresses are compared, against the list layOut() rebuilt for this frame, so it gives
    // no useful answer before layOut() has run.
    for (const void* o : stickParts_)
        if (o == object) return true;
    return false;
}

void UiPainter::paintItem(ImDrawList& dl, const UiDrawItem& item) {
    if (item.text) return paintText(dl, item);
    if (item.scrollbar) {
        const Scrollbar& sb = *item.scrollbar;
        const Rect handle = sb.handleRect(item.rect);
        // Track and handle share the rounding taken from the handle's shorter side, so their ends
        // match.
        const float round = std::min(handle.width(), handle.height()) * 0.5f;
        dl.AddRectFilled(im(item.rect.min), im(item.rect.max), IM_COL32(0, 0, 0, 60), round);
        dl.AddRectFilled(
            im(handle.min), im(handle.max),
            sb.interactable ? IM_COL32(235, 235, 235, 210) : IM_COL32(160, 160, 160, 140), round);
        return;
    }
    if (!item.image) return;
    const Image& img = *item.image;
    Rect r = item.rect;
    // Moves only the image on the handle object itself; the laid-out position of the object stays
    // as it was, and the shift is worked out afresh in each layOut().
    for (const HandleShift& h : handles_)
        if (h.object == &img.object()) r.min += h.shift, r.max += h.shift;
    Color c = img.color;
    // Only the image on the button's own object shows the pressed or disabled look; icons inside
    // the button keep their colour.
    if (item.button && &item.button->object() == &img.object()) c = buttonTint(c, *item.button);
    if (c.a <= 0.001f) return;
    if (img.sprite.empty() && img.fillMethod == FillMethod::None && isStickPart(&img.object())) {
        // Sticks are round: the base a ring-edged disc, the handle a knob.
        const ImVec2 centre = im(r.center());
        const float radius = std::min(r.width(), r.height()) * 0.5f;
        dl.AddCircleFilled(centre, radius, toU32(c), 48);
        dl.AddCircle(centre, radius - 1.5f, toU32({1, 1, 1, std::min(1.0f, c.a * 2)}), 48, 3);
        return;
    }
    switch (img.fillMethod) {
        case FillMethod::None:
            shape(dl, img.sprite, r, c);
            break;
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            const Rect cut = linearCut(img, r);
            if (cut.empty()) break;
            // The whole shape is drawn and clipped, not drawn narrower. A half-full pill thus
            // keeps its rounding and its size, and only the cut edge is straight.
            dl.PushClipRect(im(cut.min), im(cut.max), true);
            shape(dl, img.sprite, r, c);
            dl.PopClipRect();
            break;
        }
        default:
            radialFill(dl, img, r, c);
            break;
    }
}

namespace {

// The panel of the first enabled controller on an active object.
MinimapController* findMinimap(Engine& engine) {
    MinimapController* map = nullptr;
    // Searches depth first, parents before children, and skips everything below an inactive
    // object. `map` is also the stop signal: once it is set, the remaining calls return at once.
    // The lambda receives itself as `self` because it cannot name itself.
    auto find = [&](auto&& self, Object& o) -> void {
        if (map || !o.activeInHierarchy()) return;
        if (auto* m = o.getComponent<MinimapController>(); m && m->isActiveAndEnabled()) map = m;
        for (size_t i = 0; i < o.childCount() && !map; ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) find(find, *root);
    return map;
}

}  // namespace

void UiPainter::paintMinimap(ImDrawList& dl, Engine& engine) {
    MinimapController* map = findMinimap(engine);
    // The radius divides in project(), so zero must be refused here. Writing the test as "not
    // greater than 0" refuses NaN as well.
    if (!map || !(map->worldRadius > 0)) return;
    const auto* rt = map->object().getComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    if (r.empty()) return;
    const Vec2 centre = r.center();
    const float half = std::min(r.width(), r.height()) * 0.5f;
    auto toScreen = [&](Vec2 panel) {
        // Panel coordinates run from -1 to 1 with y up, while the screen's y runs down, hence the
        // minus. (0, 1) lands `half` pixels above the centre.
        return ImVec2(centre.x + panel.x * half, centre.y - panel.y * half);
    };
    // Same projection as the controller's, without its cut at the radius, so roads run to
    // the panel's edge.
    Vec3 mapCentre{0, 0, 0};
    Vec2 up{0, 1};
    if (Object* f = map->follow.get()) {
        mapCentre = f->transform().position();
        if (map->rotateWithTarget) {
            const Vec3 fwd = f->transform().forward();
            const Vec2 flat{fwd.x, fwd.z};
            // A target facing almost straight up or down has no usable heading on the ground, and
            // normalising it would divide by nearly zero; the map then keeps world +z at the top.
            if (glm::length(flat) > 1e-6f) up = glm::normalize(flat);
        }
    }
    const Vec2 right{up.y, -up.x};
    auto project = [&](Vec3 w) {
        const Vec2 d{w.x - mapCentre.x, w.z - mapCentre.z};
        // Measures the offset from the map's centre along the panel's two axes in units of the
        // radius. With a radius of 50, a point 25 metres ahead becomes (0, 0.5).
        return Vec2{glm::dot(d, right), glm::dot(d, up)} / map->worldRadius;
    };
    dl.PushClipRect(im(r.min), im(r.max), true);
    dl.AddRectFilled(im(r.min), im(r.max), IM_COL32(64, 92, 52, 215), half * 0.12f);
    // Flat ground features: roads, patches, mud and buildings seen from above.
    auto visit = [&](auto&& self, Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (auto* mr = o.getComponent<MeshRenderer>(); mr && mr->isActiveAndEnabled()) {
            const std::string& m = mr->material;
            ImU32 col = 0;
            if (m == "asphalt" || m == "road" || m == "patch")
                col = IM_COL32(70, 72, 78, 255);
            else if (m == "concrete" || m == "gravel" || m == "sand")
                col = IM_COL32(150, 145, 130, 255);
            else if (m == "mud" || m == "hole")
                col = IM_COL32(110, 80, 50, 255);
            else if (m == "building" || m == "garage")
                col = IM_COL32(190, 180, 160, 255);
            // A colour of 0 marks a material the map does not show. Only boxes are drawn, because
            // their footprint follows from `size` alone.
            if (col && mr->meshKind() == MeshKind::Box) {
                const Transform& t = o.transform();
                const Vec3 s = mr->size * 0.5f;
                // The box's footprint in its own space, at height 0 since project() ignores
                // height. transformPoint() then applies the object's placement, so turned boxes
                // appear as turned quads.
                const Vec3 corners[4] = {
                    {-s.x, 0, -s.z}, {s.x, 0, -s.z}, {s.x, 0, s.z}, {-s.x, 0, s.z}};
                ImVec2 p[4];
                for (int i = 0; i < 4; ++i) p[i] = toScreen(project(t.transformPoint(corners[i])));
                dl.AddQuadFilled(p[0], p[1], p[2], p[3], col);
            }
        }
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) visit(visit, *root);
    std::vector<MinimapMarker*> markers;
    MinimapMarker::collectVisible(engine, markers);
    const float scale = r.width() / 300.0f;  // marker sizes are pixels of a 300-pixel panel
    for (const MinimapMarker* mk : markers) {
        const auto p = map->toPanelClamped(mk->object().transform().position());
        if (!p) continue;
        const ImVec2 s = toScreen(*p);
        const float size = std::max(3.0f, mk->size * scale);
        if (mk->icon == "vehicle") {
            // A triangle along the vehicle's heading.
            const Vec3 f3 = mk->object().transform().forward();
            // Expresses the heading in the panel's axes. When the map turns with its target, the
            // followed object's own triangle therefore points straight up.
            Vec2 f = Vec2{glm::dot(Vec2(f3.x, f3.z), right), glm::dot(Vec2(f3.x, f3.z), up)};
            f = glm::length(f) > 1e-5f ? glm::normalize(f) : Vec2(0, 1);
            const ImVec2 tip{s.x + f.x * size, s.y - f.y * size};
            // The back corners lie 0.6 of the size behind the marker and 0.7 to each side. For a
            // heading of (0, 1) they are 0.6 below and 0.7 left and right, with the tip one size
            // above.
            const ImVec2 l{s.x - f.x * size * 0.6f - f.y * size * 0.7f,
                           s.y + f.y * size * 0.6f - f.x * size * 0.7f};
            const ImVec2 rr{s.x - f.x * size * 0.6f + f.y * size * 0.7f,
                            s.y + f.y * size * 0.6f + f.x * size * 0.7f};
            dl.AddTriangleFilled(tip, l, rr, toU32(mk->color));
            dl.AddTriangle(tip, l, rr, IM_COL32(0, 0, 0, 180), 1.5f);
        } else {
            dl.AddCircleFilled(s, size * 0.5f, toU32(mk->color), 16);
            dl.AddCircle(s, size * 0.5f, IM_COL32(0, 0, 0, 160), 16, 1.5f);
        }
    }
    dl.PopClipRect();
}

void UiPainter::paintNavigation(ImDrawList& dl, Engine& engine, const ViewTransform& view) {
    NavigationHud* hud = nullptr;
    auto find = [&](auto&& self, Object& o) -> void {
        // A HUD counts only if it is enabled and has a target, so one without a target does not
        // keep a later one from being found.
        if (hud || !o.activeInHierarchy()) return;
        if (auto* h = o.getComponent<NavigationHud>();
            h && h->isActiveAndEnabled() && h->latestTarget())
            hud = h;
        for (size_t i = 0; i < o.childCount() && !hud; ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) find(find, *root);
    if (!hud) return;
    Object* target = hud->latestTarget();
    const NavigationMarker* marker = target->getComponent<NavigationMarker>();
    const Color colour = marker ? marker->color : Color{1.0f, 0.8f, 0.1f, 1.0f};
    const Vec3 from = hud->object().transform().position();
    const Vec3 to = target->transform().position();
    // Distance over the ground: height is left out, so a target 3 metres along x and 4 along z
    // reads 5 m whatever its height.
    const float metres = glm::length(Vec2(to.x - from.x, to.z - from.z));
    const float ui = screen_.y / 1080.0f;
    // The arrow at the top of the screen turns toward the target as seen by the camera.
    const Mat4 inv = glm::inverse(view.view);
    // The view's +z axis taken into world space; the w of 0 marks a direction, so the camera's
    // position does not enter.
    Vec3 camFwd = Vec3(inv * Vec4(0, 0, 1, 0));
    const Vec2 cf = glm::length(Vec2(camFwd.x, camFwd.z)) > 1e-5f
                        ? glm::normalize(Vec2(camFwd.x, camFwd.z))
                        : Vec2(0, 1);
    const Vec2 d = glm::length(Vec2(to.x - from.x, to.z - from.z)) > 1e-5f
                       ? glm::normalize(Vec2(to.x - from.x, to.z - from.z))
                       : cf;
    // Signed angle from the camera's heading to the target. With the camera along +z and the
    // target along +x it is atan2(-1, 0), minus 90 degrees, and pt() turns its `up` to (1, 0),
    // which is right on the screen.
    const float angle = std::atan2(cf.x * d.y - cf.y * d.x, glm::dot(cf, d));  // + is left
    // Under the countdown and the hint panel, above the road ahead.
    const ImVec2 c{screen_.x * 0.5f, 300 * ui};
    const float len = 46 * ui;
    auto pt = [&](float along, float side) {
        // `along` toward the target, `side` to its right, in pixels.
        const float ca = std::cos(angle), sa = std::sin(angle);
        const Vec2 up{-sa, -ca};  // screen direction of "ahead" turned by the angle
        const Vec2 rightDir{ca, -sa};
        return ImVec2(c.x + up.x * along + rightDir.x * side,
                      c.y + up.y * along + rightDir.y * side);
    };
    dl.AddCircleFilled(c, len * 0.95f, IM_COL32(0, 0, 0, 110), 32);
    const ImU32 col = toU32(colour);
    // The arrow is two triangles that share the line from the tip to a notch at the back. The
    // second is a fifth darker, which makes the arrow look folded along its middle.
    dl.AddTriangleFilled(pt(len * 0.8f, 0), pt(-len * 0.5f, -len * 0.55f), pt(-len * 0.2f, 0), col);
    dl.AddTriangleFilled(pt(len * 0.8f, 0), pt(-len * 0.2f, 0), pt(-len * 0.5f, len * 0.55f),
                         shaded(colour, 0.8f).a > 0 ? toU32(shaded(colour, 0.8f)) : col);
    if (!marker || marker->showDistance) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f m", metres);
        text(dl, buf, {c.x, c.y + len * 1.35f}, 30 * ui, IM_COL32(255, 255, 255, 235));
    }
    // The marker over the target itself, while it is in view.
    Vec2 s;
    // The order matters: `s` is looked at only after toScreen() has succeeded. The bounds test
    // then drops points beside the screen.
    if (view.toScreen(to + Vec3(0, 2.5f, 0), s) && s.x >= 0 && s.y >= 0 && s.x < screen_.x &&
        s.y < screen_.y) {
        const float m = 18 * ui;
        dl.AddQuadFilled({s.x, s.y - m}, {s.x + m * 0.7f, s.y}, {s.x, s.y + m},
                         {s.x - m * 0.7f, s.y}, col);
        dl.AddQuad({s.x, s.y - m}, {s.x + m * 0.7f, s.y}, {s.x, s.y + m}, {s.x - m * 0.7f, s.y},
                   IM_COL32(0, 0, 0, 180), 2);
    }
}

void UiPainter::paintServices(ImDrawList& dl, Engine& engine) {
    const float ui = screen_.y / 1080.0f;
    // Cleared on each paint and set only while a skippable advert is up, so the close area of an
    // earlier frame does not linger.
    adClose_ = {};
    if (auto* ads = engine.findSystem<Advertising>()) {
        if (ads->bannerVisible()) {
            // The banner sits at the bottom centre, between the steering and pedal buttons,
            // where it covers neither the countdown nor the controls.
            const float w = 250 * ui, h = 56 * ui, y = screen_.y - h - 8 * ui;
            // `w` is half the banner's width: on a screen 1080 high the banner is 500 by 56
            // pixels, with 8 pixels left below it.
            const ImVec2 a{screen_.x * 0.5f - w, y}, b{screen_.x * 0.5f + w, y + h};
            dl.AddRectFilled(a, b, IM_COL32(250, 250, 245, 215), 8 * ui);
            text(dl, "Sponsored \xC2\xB7 Roadcrew road works", {screen_.x * 0.5f, y + h * 0.5f},
                 26 * ui, IM_COL32(60, 60, 60, 255));
        }
        const AdOverlay& o = ads->overlay();
        if (o.visible()) {
            // Covers the full screen. paint() calls this after the canvases, so the overlay hides
            // them and the banner drawn just above.
            dl.AddRectFilled({0, 0}, im(screen_), IM_COL32(15, 18, 24, 235));
            const char* title = o.kind == AdKind::Rewarded
                                    ? "Sponsor message — watch to the end for a reward"
                                    : "Sponsor message";
            text(dl, title, {screen_.x * 0.5f, screen_.y * 0.42f}, 52 * ui,
                 IM_COL32(255, 255, 255, 255));
            char buf[48];
            // Rounding up keeps "1 s" on show until the time has really run out; 0.2 seconds left
            // still reads 1.
            std::snprintf(buf, sizeof buf, "%.0f s", std::ceil(o.secondsLeft));
            text(dl, buf, {screen_.x * 0.5f, screen_.y * 0.52f}, 40 * ui,
                 IM_COL32(255, 210, 60, 255));
            if (o.skippable) {
                // One rectangle serves both the drawing and adClose_, so the stored area matches
                // the visible button. At 1920 by 1080 it spans x 1660 to 1880 and y 40 to 130.
                adClose_ = {{screen_.x - 260 * ui, 40 * ui}, {screen_.x - 40 * ui, 130 * ui}};
                dl.AddRectFilled(im(adClose_.min), im(adClose_.max), IM_COL32(220, 220, 220, 255),
                                 12 * ui);
                text(dl, "CLOSE", adClose_.center(), 36 * ui, IM_COL32(30, 30, 30, 255));
            }
        }
    }
    if (auto* share = engine.findSystem<Share>()) {
        const ShareToast& t = share->toast();
        if (t.visible) {
            // The message is measured with the same size and font text() will choose, so the box
            // fits it with 30 pixels of room at the sides and 16 above and below, scaled with the
            // screen.
            ImFont* font = fontFor(34 * ui);
            const ImVec2 size = font->CalcTextSizeA(34 * ui, 1e9f, 0, t.message.c_str());
            const ImVec2 c{screen_.x * 0.5f, screen_.y - 120 * ui};
            dl.AddRectFilled({c.x - size.x * 0.5f - 30 * ui, c.y - size.y * 0.5f - 16 * ui},
                             {c.x + size.x * 0.5f + 30 * ui, c.y + size.y * 0.5f + 16 * ui},
                             IM_COL32(30, 30, 30, 220), 30 * ui);
            text(dl, t.message, {c.x, c.y}, 34 * ui, IM_COL32(255, 255, 255, 255));
        }
    }
}

void UiPainter::layOut(Engine& engine) {
    // Stick handles sit where the player's finger holds them.
    handles_.clear();
    stickParts_.clear();
    auto sticks = [&](auto&& self, Object& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (auto* j = o.getComponent<Joystick>(); j && j->shown() && j->handle.get()) {
            stickParts_.push_back(&o);
            stickParts_.push_back(j->handle.get());
            if (auto* rt = o.getComponent<RectTransform>()) {
                const Rect r = rt->screenRect();
                const float radius = std::min(r.width(), r.height()) * 0.5f;
                // The stick's vertical value is flipped because the screen's y runs down. Full
                // travel is 0.6 of the base's radius: on a base 200 pixels across, a horizontal
                // value of 1 moves the handle 60 pixels.
                handles_.push_back(
                    {j->handle.get(), Vec2(j->horizontal, -j->vertical) * radius * 0.6f});
            }
        }
        for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    for (const auto& root : engine.roots()) sticks(sticks, *root);
    // Rebuilt from empty, and left empty when there is no UiSystem. The items point at components
    // of the scene, so these must still exist when paint() uses the list.
    items_.clear();
    if (auto* ui = engine.findSystem<UiSystem>()) ui->drawList(items_);
    laidOut_ = true;
}

bool UiPainter::backdrop(Engine& engine, Vec2 viewport, Color& colour) {
    // Runs before any test, so paint() can reuse this layout whatever the answer is. Call it at
    // most once before each paint(), and before the scene is cleared.
    layOut(engine);
    backdrop_ = nullptr;
    if (items_.empty()) return false;
    // Only the plainest look: an untinted, uncut, square-cornered rectangle of one colour.
    const UiDrawItem& item = items_.front();
    if (!item.image || item.text || item.scrollbar) return false;
    const Image& img = *item.image;
    if (!img.sprite.empty() || img.fillMethod != FillMethod::None) return false;
    if (item.button && &item.button->object() == &img.object()) return false;
    // Driving controls can be faded through controlsAlpha_, so their colour on the screen may
    // differ from the image's own.
    if (isControlPart(item)) return false;
    // The image must reach or pass all four edges of the viewport; a gap on one side would let the
    // scene show through, and clearing to the colour would hide it.
    if (item.rect.min.x > 0 || item.rect.min.y > 0 || item.rect.max.x < viewport.x ||
        item.rect.max.y < viewport.y)
        return false;
    // The colour as the UI would have drawn it: eight bits a channel, fully opaque.
    const ImU32 c = toU32(img.color);
    // The test is on the rounded byte: an alpha of 0.999 becomes 255 and passes, while 0.99
    // becomes 252 and fails.
    if (((c >> IM_COL32_A_SHIFT) & 0xFF) != 0xFF) return false;
    auto channel = [&](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    colour = {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), 1};
    // From here on paint() leaves this image out, so a caller that receives true must clear the
    // view to `colour`.
    backdrop_ = &img;
    return true;
}

void UiPainter::paint(Engine& engine, const ViewTransform& view, const FrameStats* stats) {
    // The background list belongs to the current ImGui frame and lies under ImGui's windows, which
    // keeps the timing window readable. paint() must therefore run between NewFrame() and
    // Render().
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    auto* ui = engine.findSystem<UiSystem>();
    screen_ = ui ? ui->screenSize() : view.viewport;
    if (!laidOut_) layOut(engine);
    // The flag and the backdrop pointer are both used up here. The next paint() lays out again
    // unless backdrop() did so first, and an old backdrop cannot suppress an image in a later
    // frame.
    laidOut_ = false;
    const Image* backdrop = backdrop_;
    backdrop_ = nullptr;

    if (ui) {
        // The minimap and the arrow lie just above the canvas that holds the minimap panel
        // (its frame images under, the dialogs of later canvases over them).
        const Canvas* mapCanvas = nullptr;
        if (MinimapController* map = findMinimap(engine))
            if (const Canvas* c = map->object().getComponentInParent<Canvas>())
                mapCanvas = &c->rootCanvas();
        const std::vector<UiDrawItem>& items = items_;
        bool servicesDrawn = false, inMapCanvas = false;
        auto services = [&] {
            paintMinimap(dl, engine);
            paintNavigation(dl, engine, view);
            servicesDrawn = true;
        };
        // Covers a fifth of the remaining distance on each paint, so the controls fade gently:
        // from 1 towards 0.3 the values run 1, 0.86, 0.748. The speed depends on the frame rate.
        controlsAlpha_ += ((controlsFaded_ ? 0.3f : 1.0f) - controlsAlpha_) * 0.2f;
        for (const UiDrawItem& item : items) {
            // Already there: the scene renderer cleared the view to it.
            if (backdrop && item.image == backdrop && &item == &items.front()) continue;
            // Items arrive grouped by canvas. The first item of another canvas after the map's own
            // triggers services(), once, before that item is drawn.
            if (item.canvas == mapCanvas)
                inMapCanvas = true;
            else if (inMapCanvas && !servicesDrawn)
                services();
            // Remembers where this item's vertices begin, so the fade below touches only what
            // paintItem() adds.
            const int firstVertex = dl.VtxBuffer.Size;
            paintItem(dl, item);
            if (controlsAlpha_ < 0.99f && isControlPart(item))
                for (int k = firstVertex; k < dl.VtxBuffer.Size; ++k) {
                    // Scales alpha in the finished vertices and leaves the colour bits alone, so
                    // shapes, text and inks fade alike without each drawing routine knowing about
                    // it. An alpha of 200 at 0.3 becomes 60.
                    ImU32& col = dl.VtxBuffer[k].col;
                    const auto a = static_cast<float>((col >> IM_COL32_A_SHIFT) & 0xFF);
                    col = (col & ~IM_COL32_A_MASK) |
                          (static_cast<ImU32>(a * controlsAlpha_) << IM_COL32_A_SHIFT);
                }
        }
        // Needed when the map's canvas is the last one, or when there is no minimap: the loop then
        // finds no following canvas, and the navigation arrow would be missing.
        if (!servicesDrawn) services();
        if (!focus_.empty()) {
            // The keys' focus: a bright frame just outside the button.
            const float round = std::min(focus_.width(), focus_.height()) * 0.2f;
            // The dark stroke is 8 pixels wide and the bright one on the same path 4, which leaves
            // a dark rim of 2 pixels on both sides, so the frame shows on light and dark ground.
            dl.AddRect(im(focus_.min - Vec2(6)), im(focus_.max + Vec2(6)),
                       IM_COL32(20, 20, 20, 220), round, 0, 8);
            dl.AddRect(im(focus_.min - Vec2(6)), im(focus_.max + Vec2(6)),
                       IM_COL32(255, 236, 120, 255), round, 0, 4);
        }
    }
    // Outside the UiSystem branch, so adverts and the share message appear without any canvases
    // too; screen_ then holds the view's size.
    paintServices(dl, engine);
    if (stats) {
        ImGui::SetNextWindowPos({10, 10});
        ImGui::SetNextWindowBgAlpha(0.6f);
        // The flags let the window take neither input nor focus, so showing the timings does not
        // disturb the controls beneath.
        ImGui::Begin("Frame time", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::Text("frame %.2f ms  median %.2f  worst %.2f", stats->frameMs, stats->medianMs,
                    stats->worstMs);
        ImGui::Text("%d meshes", stats->meshes);
        ImGui::End();
    }
}

}  // namespace rc::render
