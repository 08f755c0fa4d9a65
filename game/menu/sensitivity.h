#pragma once
// A volume panel for screens other than the main menu: the same sound and music bars,
// applied and saved every frame.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace rc {
class AudioSource;
class Image;
}  // namespace rc

namespace game {

class Sensitivity : public rc::Behaviour<Sensitivity> {
public:
    static constexpr const char* kTypeName = "Sensitivity";
    static void describe(rc::TypeBuilder<Sensitivity>& t);

    rc::Ref<rc::Image> soundB;       ///< fill 0..1: the master volume
    rc::Ref<rc::Image> musicB;       ///< fill 0..1: the music volume
    rc::Ref<rc::AudioSource> music;  ///< the "AudioSource" object's source, taken at start

    void IncSound();
    void DecSound();
    void IncMusic();
    void DecMusic();

    void start() override;
    void update() override;
};

}  // namespace game
