#include "game/menu/icon_promotions.h"

#include "platform/services/url_opener.h"
#include "platform/ui/image.h"

namespace game {

void IconPromotions::describe(rc::TypeBuilder<IconPromotions>& t) {
    t.field("time_to_change", &IconPromotions::time_to_change)
        .field("icon_sprite", &IconPromotions::icon_sprite)
        .field("icons", &IconPromotions::icons)
        .field("urls", &IconPromotions::urls)
        .field("current_url", &IconPromotions::current_url)
        .method("urls_btn_clicked", &IconPromotions::urls_btn_clicked);
}

void IconPromotions::showIcon(size_t index) {
    if (index >= icons.size()) return;
    if (rc::Image* image = icon_sprite.get()) image->sprite = icons[index];
    // A picture without a link of its own opens nothing rather than another's link.
    current_url = index < urls.size() ? urls[index] : std::string();
}

void IconPromotions::onEnable() {
    if (icons.empty()) return;
    showIcon(0);
    startRoutine(Cycle());
}

rc::Routine IconPromotions::Cycle() {
    // A wait of 0 or less would change the picture every frame; a frame is the least.
    for (;;) {
        if (time_to_change > 0)
            co_await rc::waitRealSeconds(time_to_change);
        else
            co_await rc::waitFrame();
        showIcon(static_cast<size_t>(engine().random().range(0, static_cast<int>(icons.size()))));
    }
}

void IconPromotions::urls_btn_clicked() {
    if (auto* opener = engine().findSystem<rc::UrlOpener>()) opener->open(current_url);
}

}  // namespace game
