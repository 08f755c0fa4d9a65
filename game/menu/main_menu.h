#pragma once
// The main menu: the first-run set-up of the saved progress, the two volume bars (applied
// and saved every frame), the total earning, the panels it opens (settings, quit, vehicle
// showcase, mission selection) and the links of the build. The back key opens the quit
// confirmation.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rc {
class AudioSource;
class Image;
class Text;
}  // namespace rc

namespace game {

class Main_Menu : public rc::Behaviour<Main_Menu> {
public:
    static constexpr const char* kTypeName = "Main_Menu";
    static void describe(rc::TypeBuilder<Main_Menu>& t);

    rc::Ref<rc::Object> MainPanel;              ///< hidden while the showcase is open
    rc::Ref<rc::Object> SelectionPanel;         ///< the vehicle showcase
    rc::Ref<rc::Object> MissionSelectionPanel;  ///< carries MissionSelection
    rc::Ref<rc::Object> quitPanel;
    rc::Ref<rc::Object> settingsPanel;
    rc::Ref<rc::Text> TotalEarning;
    rc::Ref<rc::Image> soundB;       ///< fill 0..1: the master volume
    rc::Ref<rc::Image> musicB;       ///< fill 0..1: the music volume
    rc::Ref<rc::AudioSource> music;  ///< the "AudioSource" object's source, taken at start

    void Play();
    void VEHICLES_SHOW();
    void More();
    void Privacy();
    void RateUs();
    void Exit();
    void Quit_Yes();
    void Quit_No();
    void Settings();
    void BackFromSettings();
    void IncSound();
    void DecSound();
    void IncMusic();
    void DecMusic();

    void onEnable() override;
    void start() override;
    void update() override;

private:
    void openLink(const std::string& url);
};

}  // namespace game
