/*
 * Starts the audio source on obj at the press and stops it at the release; the source is looked up
 * each time, and a missing object or source makes the call do nothing.
 */
#include "game/menu/sound.h"

#include "platform/audio/audio_source.h"

namespace game {

void Sound::describe(rc::TypeBuilder<Sound>& t) {
    t.field("obj", &Sound::obj)
        .method("OnPressed", &Sound::OnPressed)
        .method("OnReleased", &Sound::OnReleased);
}

void Sound::OnPressed() {
    if (rc::Object* o = obj.get())
        if (auto* source = o->getComponent<rc::AudioSource>()) source->Play();
}

void Sound::OnReleased() {
    if (rc::Object* o = obj.get())
        if (auto* source = o->getComponent<rc::AudioSource>()) source->Stop();
}

}  // namespace game
