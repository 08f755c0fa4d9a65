#pragma once
// The root of a UI panel: its widgets are laid out in the canvas's reference size and
// scaled onto the screen.
//
// Scale factor: s = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so 0 matches the width, 1 the height (the default: on phones wider than 16:9 the controls
// keep their height and the extra width opens at the sides), and values between blend.
// The canvas spans the whole screen, screen / s reference units, with its pivot at the
// centre; the object's local scale applies about that centre, which is how the game hides
// a canvas that stays active (scale (0, 0, 0)). Only x and y of the scale matter: (1, 1, 0)
// is a fully visible canvas. A canvas under another canvas is laid out as a plain widget of
// the outer one and shares its sorting order.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rc {

class Canvas : public Behaviour<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void describe(TypeBuilder<Canvas>& t);

    /// Canvases with a higher order are drawn above and hit first. Equal orders: the one
    /// later in the hierarchy is above.
    int sortingOrder = 0;
    /// Size the panel was designed for, reference pixels (x, y; z unused).
    Vec3 referenceSize{1920, 1080, 0};
    /// 0 = scale with the width, 1 = with the height; held to 0..1 when read.
    float matchWidthOrHeight = 1;

    /// The screen this canvas is laid out for, pixels: the UI system's, or the reference
    /// size when the program has no UI system.
    Vec2 screenSize() const;
    /// Screen pixels per reference pixel (before the object's scale); 0 when the screen or
    /// the reference size is empty, and then nothing of this canvas is laid out.
    float scaleFactor() const;
    /// The outermost canvas this one sits in (itself when it is a root canvas).
    const Canvas& rootCanvas() const;
    bool isRootCanvas() const { return &rootCanvas() == this; }

    void onEnable() override;
    void onDisable() override;

private:
    mutable bool warnedBadReference_ = false;
};

}  // namespace rc
