#pragma once
// The animation controller: named float and bool parameters that drive the clips (JointClip,
// PoseClip) on the same scene object.
//
// The controller advances its clips in scaled time, once a frame, while it is active and
// enabled; disabling it freezes every clip where it is, and enabling it again goes on from
// there. Parameters keep their values across disabling. An unset float reads 0, an unset
// bool false.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/fresh.h"
#include "platform/core/component.h"

namespace rc {

class JointClip;
class PoseClip;

class Animator : public Behaviour<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";
    static void describe(TypeBuilder<Animator>& t);

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// When the bool last turned true, as a rising sequence number; 0 while it is false.
    /// The most recently raised bool wins where two pose clips want the same property.
    uint64_t boolRaisedAt(std::string_view name) const;

    // By-name forms for scene events and the scenario runner.
    void SetFloat(std::string name, float value) { setFloat(name, value); }
    void SetBool(std::string name, bool value) { setBool(name, value); }

    /// Advances the clips by `dt` scaled seconds (what update() does each frame).
    void advance(float dt);

    void update() override;

private:
    struct Param {
        std::string name;
        float value = 0;
        uint64_t raisedAt = 0;  // bools only
    };
    struct State {
        std::vector<Param> params;
        uint64_t raises = 0;
        uint64_t passes = 0;
        // The object's clips, gathered again only when the scene's objects or components
        // came or went (every frame would cost a search of the object's components).
        uint64_t clipsVersion = ~uint64_t{0};
        std::vector<JointClip*> jointClips;
        std::vector<PoseClip*> poseClips;
    };
    void gatherClips();
    const Param* find(std::string_view name) const;
    Param& findOrAdd(std::string_view name);

    Fresh<State> state_;
};

}  // namespace rc
