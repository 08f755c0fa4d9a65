#pragma once
// The mission list: 25 mission buttons, pressable up to the highest mission reached by
// progress and for every mission unlocked by a rewarded advertisement; the offer buttons
// for those unlocks; the total earning; Play (the preselected mission) and Back. Choosing
// a mission loads "GamePlay" behind the loading bar and reports the choice.

#include <vector>

#include "game/common/singletons.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace rc {
class Image;
class Text;
}  // namespace rc

namespace game {

class MissionSelection : public rc::Behaviour<MissionSelection> {
public:
    static constexpr const char* kTypeName = "MissionSelection";
    static void describe(rc::TypeBuilder<MissionSelection>& t);

    /// Children of a mission button that the list switches.
    static constexpr size_t kHighlightChild = 0;
    static constexpr size_t kLockChild = 2;

    /// The open list; set before its first frame.
    static inline SingletonHandle<MissionSelection>& Instance = singletonHandle<MissionSelection>;

    rc::Ref<rc::Object> MainMenuPanel;  ///< carries Main_Menu
    rc::Ref<rc::Object> loadingUI;
    rc::Ref<rc::Image> loadingBar;  ///< fill 0..1
    rc::Ref<rc::Text> TotalEarning;
    int unlockedLevels = 0;            ///< "UnlockedLevels" at start, after the clamp
    rc::Ref<rc::Object> restposition;  ///< home of the scrolling list
    rc::Ref<rc::Object> content;       ///< the scrolling list
    std::vector<rc::Ref<rc::Object>>
        Buttons;  ///< mission k; a Button, child 0 highlight, child 2 lock
    std::vector<rc::Ref<rc::Object>> RewardBtn;  ///< entry k offers level index k + 1
    std::vector<rc::Ref<rc::Object>> levellock;  ///< entry k covers level index k + 1

    void LevelSelected(int num);
    void Play();
    void Back();

    void onEnable() override;
    void start() override;
    void update() override;

    /// Entry `index` of a list of objects, or nullptr when out of range or gone.
    static rc::Object* entry(const std::vector<rc::Ref<rc::Object>>& list, int index);
    /// Enables the Button of mission `index`, if there is one.
    void enableMissionButton(int index);

private:
    void loadGamePlay();
    void backToMainMenu();
};

}  // namespace game
