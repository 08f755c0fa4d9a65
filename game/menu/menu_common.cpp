#include "game/menu/menu_common.h"

#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"

namespace game::menu {

namespace {
// The step of the volume buttons, in 32-bit float: five steps down from a full bar leave
// a remainder of about 3e-8 and a sixth reaches 0.
constexpr float kVolumeStep = 0.2f;
}  // namespace

void playClickSound(rc::Engine& engine) {
    if (rc::Object* o = engine.find("ClickSound"))
        if (auto* source = o->getComponent<rc::AudioSource>()) source->Play();
}

rc::AudioSource* findMusicSource(rc::Engine& engine) {
    rc::Object* o = engine.find("AudioSource");
    return o ? o->getComponent<rc::AudioSource>() : nullptr;
}

void stepUp(rc::Image* bar) {
    if (bar && bar->fillAmount() < 1) bar->setFillAmount(bar->fillAmount() + kVolumeStep);
}

void stepDown(rc::Image* bar) {
    if (bar && bar->fillAmount() > 0) bar->setFillAmount(bar->fillAmount() - kVolumeStep);
}

}  // namespace game::menu
