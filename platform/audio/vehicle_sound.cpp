/*
 * Works out a machine's sounds by polling: each tick compares tool versions, load visibility,
 * active pours and the tip angle with what was noted before. Continuous sounds go through
 * loopTo(), which keeps one voice and one fade level per loop, while loads and tipping start
 * one-shot clips. Tools are handled before the engine because their timers decide whether it runs
 * without a driver and how hard it is loaded. Enabling registers the component with WorldSounds,
 * and disabling removes it.
 */
#include "platform/audio/vehicle_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_mix.h"
#include "platform/audio/world_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/driving_controller.h"

namespace rc {

namespace {
constexpr float kSilent = 0.01f;       // a fading loop below this level ends
constexpr float kToolHold = 0.25f;     // s a tool counts as moving after its last change
constexpr float kSettle = 0.5f;        // s after enabling in which tools and loads are only
                                       // noted: a level placing its machines is not work
constexpr float kTipHysteresis = 3;    // degrees back below tipAngle before it tips again
constexpr float kEngineHeight = 1.2f;  // metres above the vehicle's origin
constexpr float kEngineGain = 0.55f, kHydraulicGain = 0.45f, kPourGain = 0.6f, kLoadGain = 0.8f,
                kTipGain = 0.8f;

float degreesBetween(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, hence the abs; the min keeps rounding
    // above 1 from turning acos into NaN. Parts 20 degrees apart give a dot of about 0.985, whose
    // acos is 10 degrees, doubled to 20.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2 * std::acos(d));
}
}  // namespace

void VehicleSound::describe(TypeBuilder<VehicleSound>& t) {
    t.field("tools", &VehicleSound::tools)
        .optional()
        .field("loads", &VehicleSound::loads)
        .optional()
        .field("pours", &VehicleSound::pours)
        .optional()
        .field("tipPart", &VehicleSound::tipPart)
        .optional()
        .field("tipAngle", &VehicleSound::tipAngle)
        .field("volume", &VehicleSound::volume);
}

// Voice ids stay at 0 in the copy; sharing them would let two machines steer and stop the same
// voices. The copy also takes its own tip rest pose on its first tick.
VehicleSound::VehicleSound(const VehicleSound& other)
    : Behaviour(other),
      tools(other.tools),
      loads(other.loads),
      pours(other.pours),
      tipPart(other.tipPart),
      tipAngle(other.tipAngle),
      volume(other.volume) {}

void VehicleSound::onEnable() {
    // Restarts the settling time and forgets the noted tools and loads, so changes made while
    // disabled make no sound. The tip rest pose is kept.
    age_ = 0;
    toolVersions_.clear();
    loadShown_.clear();
    if (WorldSounds* w = engine().findSystem<WorldSounds>()) w->add(*this);
}

void VehicleSound::onDisable() {
    if (WorldSounds* w = engine().findSystem<WorldSounds>()) w->remove(*this);
}

void VehicleSound::silence(AudioSystem& audio) {
    for (VoiceId* v : {&engine_, &hydraulic_, &pour_}) {
        audio.stop(*v);
        *v = 0;
    }
    engineLevel_ = hydraulicLevel_ = pourLevel_ = revs_ = 0;
    toolTimer_ = workTimer_ = 0;
}

void VehicleSound::loopTo(AudioSystem& audio, VoiceId& voice, const char* clip, float& level,
                          float target, float dt, Vec3 at, float gain, float pitch) {
    // Quick to come in, a little slower to die away.
    level = approach(level, target, dt, target > level ? 0.08f : 0.2f);
    // A voice that has ended elsewhere is forgotten, so a fresh one starts below if the loop is
    // still wanted.
    if (voice && !audio.isLive(voice)) voice = 0;
    // Without the target test, a loop just fading in could be ended while its level is still under
    // kSilent, and never grow.
    if (level < kSilent && target == 0) {
        audio.stop(voice);
        voice = 0;
        level = 0;
        return;
    }
    const float v = std::clamp(volume, 0.0f, 1.0f) * gain * level;
    if (!voice)
        voice = audio.playAt(clip, at, v, pitch, true);
    else
        audio.setWorldVoice(voice, at, v, pitch);
}

bool VehicleSound::toolsMoved(Vec3& at) {
    bool moved = false;
    // After enabling, or when the list changes size, there is nothing to compare with, so this
    // pass only records versions.
    const bool first = toolVersions_.size() != tools.size();
    if (first) toolVersions_.assign(tools.size(), 0);
    for (size_t i = 0; i < tools.size(); ++i) {
        Object* part = tools[i].get();
        const uint64_t version = part ? part->transform().version() : 0;
        if (!first && age_ > kSettle && version != toolVersions_[i] && part &&
            part->activeInHierarchy()) {
            // The first moving tool in the list gives the position. With none moving, `at` keeps
            // its value, so the hydraulics fade out where the last movement was.
            if (!moved) at = part->transform().position();
            moved = true;
        }
        // Recorded during settling too, or the placing of the machine would count as movement once
        // that time is over.
        toolVersions_[i] = version;
    }
    return moved;
}

void VehicleSound::tick(AudioSystem& audio, float dt) {
    age_ += dt;
    Transform& body = transform();
    controller_ = object().getComponent<DrivingController>();
    const DrivingController* c = controller_;
    const bool driven = c && c->isActiveAndEnabled() && c->canControl;

    // Hydraulics, and the engine kept running for them.
    if (toolsMoved(toolAt_)) {
        // Bridges short gaps between pose changes: at 60 frames a second the loop holds for about
        // 15 frames without one.
        toolTimer_ = kToolHold;
        workTimer_ = kWorkKeepsEngine;
    } else {
        toolTimer_ = std::max(0.0f, toolTimer_ - dt);
        workTimer_ = std::max(0.0f, workTimer_ - dt);
    }
    const bool working = toolTimer_ > 0;
    loopTo(audio, hydraulic_, "hydraulic", hydraulicLevel_, working ? 1.0f : 0.0f, dt, toolAt_,
           kHydraulicGain, 1);

    // The engine.
    float target = 0;
    if (driven) target = engineRevs(c->speed, c->maxSpeed, c->maxReverseSpeed, c->throttleInput);
    if (working) target = std::max(target, 0.25f);  // the pump loads the engine
    revs_ = approach(revs_, target, dt, 0.35f);
    const bool running = driven || workTimer_ > 0;
    const float base = engineBasePitch(c ? std::string_view(c->kind) : std::string_view());
    loopTo(audio, engine_, "engine", engineLevel_, running ? 1.0f : 0.0f, dt,
           body.position() + body.up() * kEngineHeight, kEngineGain * engineVolume(revs_),
           enginePitch(revs_, base));

    // Loads taken up and let go.
    if (loadShown_.size() != loads.size()) loadShown_.assign(loads.size(), -1);
    for (size_t i = 0; i < loads.size(); ++i) {
        Object* load = loads[i].get();
        if (!load) continue;
        const signed char shown = load->activeInHierarchy() ? 1 : 0;
        // A load not seen before (-1) is only noted. Hiding the whole machine also deactivates
        // loads beneath it, and the last test keeps that from sounding like a dump.
        if (loadShown_[i] >= 0 && shown != loadShown_[i] && age_ > kSettle &&
            object().activeInHierarchy())
            audio.playAt(shown ? "bucket" : "dump", load->transform().position(),
                         volume * kLoadGain);
        loadShown_[i] = shown;
    }

    // Pouring.
    Object* pouring = nullptr;
    // One voice serves all the pours; if several are active, the last in the list places it.
    for (const Ref<Object>& p : pours)
        if (Object* o = p.get(); o && o->activeInHierarchy()) pouring = o;
    const Vec3 pourAt = pouring ? pouring->transform().position() : body.position();
    loopTo(audio, pour_, "pouring", pourLevel_, pouring ? 1.0f : 0.0f, dt, pourAt, kPourGain, 1);

    // Tipping.
    if (Object* part = tipPart.get()) {
        const Quat now = part->transform().localRotation();
        if (!tipSeen_) tipRest_ = now, tipSeen_ = true;
        const float angle = degreesBetween(tipRest_, now);
        // With tipAngle 20, the clip plays on reaching 20 degrees and can play again only after
        // the part drops below 17, so wobbling around the limit doesn't repeat it.
        if (!tipped_ && angle >= tipAngle) {
            tipped_ = true;
            audio.playAt("tipping", part->transform().position(), volume * kTipGain);
        } else if (tipped_ && angle < tipAngle - kTipHysteresis) {
            tipped_ = false;
        }
    }
}

}  // namespace rc
