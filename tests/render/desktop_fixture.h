#pragma once
// The desktop tests' client: keys and the menu focus through the window's own event
// handling, and where the widgets lie.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/render/client_fixture.h"

namespace rc::render::test {

/// Writes a picture into the test's temporary folder, to look at after a run.
inline void keep(const Picture& p, const std::string& name) {
    std::string error;
    writePng(::testing::TempDir() + name, p, error);
}

class DesktopInput : public ClientTest {
protected:
    void press(SDL_Keycode k) {
        key(k, true);
        frames(1);
        key(k, false);
        frames(2);
    }
    std::string focusedName() {
        Object* o = client_.input().focused(engine());
        return o ? o->name() : "";
    }
    /// Tabs through the focus until it rests on `name`; false when it never does.
    bool tabTo(const std::string& name) {
        for (int i = 0; i < 80; ++i) {
            if (focusedName() == name) return true;
            press(SDLK_TAB);
        }
        return focusedName() == name;
    }
    bool reachable(const char* name) {
        Button* b = button(name);
        return b && engine().findSystem<UiSystem>()->canReach(*b);
    }
    bool open(const char* name) {
        Object* o = engine().find(name);
        return o && o->activeInHierarchy();
    }
    /// From the splash to the main menu, accepting the privacy panel with Enter.
    void toMenuByKeys() {
        std::string error;
        ASSERT_TRUE(client_.session().launch(error)) << error;
        ASSERT_TRUE(until([&] { return reachable("ClosePrivacy"); }));
        frames(60);
        EXPECT_EQ(focusedName(), "ClosePrivacy") << "the panel's only button is its default";
        press(SDLK_RETURN);
        ASSERT_TRUE(until([&] { return reachable("PlayBtn"); }, 900))
            << "Enter did not accept the privacy panel; in " << client_.session().sceneName();
        frames(30);
    }

    /// Pairs of the live widgets under `root` (buttons, and the named extras) whose screen
    /// rects overlap, neither inside the other in the tree.
    std::vector<std::string> overlaps(const char* root, std::vector<std::string> extras = {}) {
        std::vector<Object*> items;
        auto visit = [&](auto&& self, Object& o) -> void {
            if (!o.activeInHierarchy()) return;
            const bool named = std::find(extras.begin(), extras.end(), o.name()) != extras.end();
            if (o.getComponent<Button>() || named) items.push_back(&o);
            for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
        };
        Object* top = engine().find(root);
        if (!top) return {std::string("no ") + root};
        visit(visit, *top);
        auto inside = [](Object* a, Object* b) {
            for (Object* p = b; p; p = p->parent())
                if (p == a) return true;
            return false;
        };
        std::vector<std::string> found;
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t k = i + 1; k < items.size(); ++k) {
                if (inside(items[i], items[k]) || inside(items[k], items[i])) continue;
                const Rect a = items[i]->getComponent<RectTransform>()->screenRect();
                const Rect b = items[k]->getComponent<RectTransform>()->screenRect();
                if (a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y &&
                    b.min.y < a.max.y)
                    found.push_back(items[i]->name() + " over " + items[k]->name());
            }
        return found;
    }
    static std::string joined(const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& x : v) s += x + "; ";
        return s;
    }
};

}  // namespace rc::render::test
