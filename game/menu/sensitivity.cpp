/*
 * Keeps the bars, the audible volumes and the saved settings in step, with the bars' fill as the
 * value that counts. start loads the fills from the store, the four button methods only move a
 * bar, and update copies both fills to the audio system, the music source and the store. A button
 * press therefore becomes audible and saved with the next update.
 */
#include "game/menu/sensitivity.h"

#include "game/menu/menu_common.h"
#include "game/state/saved_progress.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"

namespace game {

void Sensitivity::describe(rc::TypeBuilder<Sensitivity>& t) {
    t.field("soundB", &Sensitivity::soundB)
        .field("musicB", &Sensitivity::musicB)
        .field("music", &Sensitivity::music)
        .optional()
        .method("IncSound", &Sensitivity::IncSound)
        .method("DecSound", &Sensitivity::DecSound)
        .method("IncMusic", &Sensitivity::IncMusic)
        .method("DecMusic", &Sensitivity::DecMusic);
}

void Sensitivity::start() {
    // The reference is replaced only when a source is found; otherwise music keeps what the scene
    // gave it.
    if (rc::AudioSource* source = menu::findMusicSource(engine()))
        music = source->refAs<rc::AudioSource>();
    if (auto* store = engine().findSystem<rc::SettingsStore>()) {
        // The saved values have to reach the bars before the first update, which would otherwise
        // store the bars' initial fills over them.
        if (rc::Image* bar = soundB.get()) bar->setFillAmount(store->getFloat(saved::kVolume));
        if (rc::Image* bar = musicB.get()) bar->setFillAmount(store->getFloat(saved::kMusic));
    }
}

void Sensitivity::update() {
    rc::Image* sound = soundB.get();
    rc::Image* musicBar = musicB.get();
    // Both values are saved in one call, so with either bar missing nothing is applied or saved.
    if (!sound || !musicBar) return;
    if (auto* audio = engine().findSystem<rc::AudioSystem>())
        audio->setMasterVolume(sound->fillAmount());
    // A missing music source or audio system skips only its own step; the fills are still stored.
    if (rc::AudioSource* source = music.get()) source->volume = musicBar->fillAmount();
    if (auto* store = engine().findSystem<rc::SettingsStore>())
        saved::storeVolumes(*store, sound->fillAmount(), musicBar->fillAmount());
}

void Sensitivity::IncSound() {
    menu::playClickSound(engine());
    menu::stepUp(soundB.get());
}
void Sensitivity::DecSound() {
    menu::playClickSound(engine());
    menu::stepDown(soundB.get());
}
void Sensitivity::IncMusic() {
    menu::playClickSound(engine());
    menu::stepUp(musicB.get());
}
void Sensitivity::DecMusic() {
    menu::playClickSound(engine());
    menu::stepDown(musicB.get());
}

}  // namespace game
