#pragma once
// The level controller of "GamePlay": builds the mission from the scene, types the
// objective, starts the countdown on OK, runs the pause, settings and leaving buttons, and
// turns a mission script's success or the countdown's failure into the verdict dialog, the
// saved progress and the analytics event.
//
// One mission reports success at most once to the saved progress: a second
// SuccessFunction (two scripts of one level root each reaching their goal) plays nothing
// new, schedules nothing and records nothing.

#include <string>
#include <vector>

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class AudioSource;
class Image;
class Text;
}  // namespace rc

namespace game {

class UIScript : public rc::Behaviour<UIScript> {
public:
    static constexpr const char* kTypeName = "UIScript";
    static void describe(rc::TypeBuilder<UIScript>& t);

    /// The controller of the running mission; set when it is created.
    static inline SingletonHandle<UIScript>& instance = singletonHandle<UIScript>;

    /// Level indices that begin on foot.
    static bool isOnFootLevel(int level);

    rc::Ref<rc::AudioSource> tictic;  ///< tick per typed character; taken from own object
    float letterPause = 0.05f;        ///< seconds between two typed characters
    std::string message;              ///< the whole objective being typed
    rc::Ref<rc::Text> textComp;       ///< the widget typed into (objText's own)
    rc::Ref<rc::Object> cam;          ///< level-24 opening camera animation
    rc::Ref<rc::Object> btn_pause;
    rc::Ref<rc::Object> objective;
    rc::Ref<rc::Object> dia_pause;
    rc::Ref<rc::Object> dia_success;
    rc::Ref<rc::Object> dia_failed;
    rc::Ref<rc::Object> dia_settings;
    rc::Ref<rc::Object> btn_okay;      ///< not interactable while the objective is typed
    rc::Ref<rc::Object> truckopn;      ///< level-24 opening truck animation
    rc::Ref<rc::Object> LevelsParent;  ///< child k is the level root of level index k
    rc::Ref<rc::Object> environment;   ///< template; a copy is placed when created
    rc::Ref<rc::Object> rateUsPopup;
    rc::Ref<rc::Object> rateGroup;
    rc::Ref<rc::Object> notePanel;
    std::vector<rc::Ref<rc::Object>> stars;
    std::vector<rc::Ref<rc::Object>> emojis;  ///< entry k-1 belongs to k stars
    rc::Ref<rc::Text> objText;
    rc::Ref<rc::Text> scoreText;
    rc::Ref<rc::Text> rateUsResponse;
    rc::Ref<rc::Object> ThirdPerson;          ///< the walker
    rc::Ref<rc::Object> TPSCAM;               ///< the walker's camera
    rc::Ref<rc::Object> drvcanvas;            ///< vehicle control canvas
    rc::Ref<rc::Object> tpscanvas;            ///< walker control canvas
    std::vector<rc::Ref<rc::Object>> levels;  ///< the level roots, built when created
    std::vector<rc::Ref<rc::Object>> POS;     ///< walker start marker per level index
    rc::Ref<rc::Object> toturialobj;          ///< first-play tutorial layer of level index 0
    rc::Ref<rc::Object> folklifr;             ///< level 24: the working forklift
    rc::Ref<rc::Object> canvassdrv;           ///< level 24: the controls shown after the opening
    rc::Ref<rc::Object> dummyfolk;            ///< level 24: the static forklift of the opening
    rc::Ref<rc::Object> cam24;                ///< level 24: the opening camera
    int score = 0;                            ///< this mission's score, from scoreArray
    std::vector<std::string> objTextArray;    ///< objective per level index
    std::vector<int> scoreArray;              ///< score per level index
    rc::Ref<rc::Object> dumper;               ///< level 24: carries the navigation HUD
    rc::Ref<rc::Object> twentyfive;           ///< level 24: the navigation target
    rc::Ref<rc::Object> loadingScreenBG;
    rc::Ref<rc::Image> loadingBar;  ///< fill 0..1
    bool successFlag = false;       ///< set by SuccessFunction; later failures are ignored
    rc::Ref<rc::Object> instantiatedEnv;
    rc::Ref<rc::Object> cam15;  ///< level 14: the opening camera
    bool TIMER = false;         ///< the countdown may run

    // Mission verdicts.
    void SuccessFunction();
    void FailFunction();

    // Buttons.
    void Btn_Paused();
    void Btn_Resume();
    void Btn_Restart();
    void Btn_Next();
    void Btn_MainMenu();
    void BtnLevels();
    void VehicleSelection();
    void Btn_Settings();
    void Settings_Back();
    void BtnOk();
    void Stars(int num);
    void RateUs();
    void NoThanks();
    void NotePanelOKay();
    void LoadTheLevel(int a);

    // Delayed calls by name.
    void Dia_Success();
    void Dia_Failed();
    void ShowRatePopup();
    void onthirdperson();
    void close();

    void PauseFunction();
    void ShowObjective();

    void awake() override;
    void start() override;

private:
    rc::Routine Typing();
    rc::Routine RealTimeCall(float seconds, void (UIScript::*method)());
    void afterRealSeconds(float seconds, void (UIScript::*method)());
    void placeWalker();
    void playClick();
    void playNamed(const char* objectName);
    void setMusicEnabled(bool enabled);
    void setAudioPaused(bool paused);
    void setTimeScale(float scale);
    void leaveTo(const char* sceneName);
    int level() const;
    rc::Object* levelRoot() const;

    bool successReported_ = false;     // the first success of this mission was taken
    bool completionRecorded_ = false;  // the saved progress took this mission's success
};

}  // namespace game
