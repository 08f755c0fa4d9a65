#pragma once
// The cross-promotion icon: shows one of its pictures, changes to a random one every
// `time_to_change` real seconds, and opens the link of the picture shown when pressed.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class Image;
}

namespace game {

class IconPromotions : public rc::Behaviour<IconPromotions> {
public:
    static constexpr const char* kTypeName = "IconPromotions";
    static void describe(rc::TypeBuilder<IconPromotions>& t);

    float time_to_change = 3;        ///< real seconds between changes
    rc::Ref<rc::Image> icon_sprite;  ///< the image that shows the picture
    std::vector<std::string> icons;  ///< picture names
    std::vector<std::string> urls;   ///< entry i belongs to icons[i]
    std::string current_url;         ///< the link of the picture shown

    void urls_btn_clicked();

    void onEnable() override;

private:
    rc::Routine Cycle();
    void showIcon(size_t index);
};

}  // namespace game
