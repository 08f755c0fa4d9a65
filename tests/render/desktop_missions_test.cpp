// Missions 1 and 6 played to their success dialog through the window's own event handling:
// once by the keyboard alone and once by a virtual gamepad. The hands below only press
// keys, buttons and sticks as a player would; what they look at (where the vehicle, the
// marker and the bucket are) is what the player sees on the screen.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/object_path.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/services/navigation_hud.h"
#include "tests/render/desktop_fixture.h"

namespace rc::render::test {

namespace {

// One device in the player's hands: what a mission needs of it, each held until changed.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void gas(bool on) = 0;
    virtual void brake(bool on) = 0;
    virtual void steer(int side) = 0;   ///< -1 left, 0 straight, 1 right
    virtual void bucket(int way) = 0;   ///< 1 curl in (tip the load), -1 out, 0 still
    virtual void toolUp(bool on) = 0;   ///< the dump bed
    virtual void confirm(bool on) = 0;  ///< Enter, or the pad's A: the dialog's default
    virtual void door(bool on) = 0;     ///< E, or the pad's A
    virtual const char* name() const = 0;
};

// Keys as SDL events in the window's queue; each goes out only when it changes.
class Keyboard : public Hands {
public:
    void gas(bool on) override { set(SDLK_UP, on); }
    void brake(bool on) override { set(SDLK_DOWN, on); }
    void steer(int side) override {
        set(SDLK_LEFT, side < 0);
        set(SDLK_RIGHT, side > 0);
    }
    void bucket(int way) override {
        set(SDLK_o, way > 0);
        set(SDLK_u, way < 0);
    }
    void toolUp(bool on) override { set(SDLK_r, on); }
    void confirm(bool on) override { set(SDLK_RETURN, on); }
    void door(bool on) override { set(SDLK_e, on); }
    const char* name() const override { return "keyboard"; }

private:
    void set(SDL_Keycode k, bool down) {
        bool& held = held_[k];
        if (held == down) return;
        held = down;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }
    std::map<SDL_Keycode, bool> held_;
};

// A virtual game controller SDL attaches; the window opens it as a gamepad when SDL tells
// it one was added. The left stick drives and walks, the triggers are the pedals.
class Gamepad : public Hands {
public:
    Gamepad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ >= 0) pad_ = SDL_JoystickOpen(index_);
        // A trigger at rest lies at the low end of the raw range; 0 would be half pressed.
        if (pad_) gas(false), brake(false);
    }
    ~Gamepad() override {
        if (pad_) SDL_JoystickClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    bool attached() const { return pad_ != nullptr; }

    void gas(bool on) override { axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, on ? 32767 : -32768); }
    void brake(bool on) override { axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, on ? 32767 : -32768); }
    void steer(int side) override { axis(SDL_CONTROLLER_AXIS_LEFTX, Sint16(side * 32767)); }
    void bucket(int way) override { axis(SDL_CONTROLLER_AXIS_RIGHTY, Sint16(-way * 32767)); }
    void toolUp(bool on) override { button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, on); }
    void confirm(bool on) override { button(SDL_CONTROLLER_BUTTON_A, on); }
    void door(bool on) override { button(SDL_CONTROLLER_BUTTON_A, on); }
    const char* name() const override { return "gamepad"; }

private:
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(pad_, a, v); }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad_, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

class DesktopMissions : public DesktopInput {
protected:
    Object* at(const std::string& path) { return app::resolveObjectPath(engine(), path).object; }
    bool active(const std::string& path) {
        Object* o = at(path);
        return o && o->activeInHierarchy();
    }
    float angleZ(const std::string& path) {
        Object* o = at(path);
        return o ? o->transform().localEulerAngles().z : 0;
    }
    void shot(const std::string& name) {
        Picture p;
        frames(1, &p);
        keep(p, std::string("mission_") + hands_->name() + "_" + name + ".png");
    }
    /// Taps a control: held across a few frames, then let go.
    void tapControl(void (Hands::*control)(bool)) {
        (hands_.get()->*control)(true);
        frames(3);
        (hands_.get()->*control)(false);
        frames(3);
    }

    // Degrees from the mover's heading to the point, right positive, and the flat distance.
    static void heading(const Object& mover, Vec3 target, float& error, float& distance) {
        const Transform& t = mover.transform();
        Vec3 d = target - t.position();
        d.y = 0;
        distance = glm::length(d);
        error = glm::degrees(std::atan2(glm::dot(d, t.right()), glm::dot(d, t.forward())));
    }
    static float flat(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

    /// Walks the walker with the driving controls (turn toward the point, walk on while
    /// facing it) until `done` holds; false when it never does.
    bool walkTo(std::function<Vec3()> target, std::function<bool()> done, int limit) {
        Hands& h = *hands_;
        const bool ok = until(
            [&] {
                if (done()) return true;
                Object* me = engine().findWithTag("Player");
                if (!me) return false;
                float err = 0, dist = 0;
                heading(*me, target(), err, dist);
                h.steer(err > 8 ? 1 : err < -8 ? -1 : 0);
                h.gas(std::fabs(err) < 50);
                return false;
            },
            limit);
        h.gas(false);
        h.steer(0);
        frames(2);
        return ok;
    }

    /// Drives the followed vehicle by the pedals and steering as a player would: slows for
    /// turns, brakes short of the point, backs up when the point lies inside the turning
    /// circle or the part that must arrive (a bucket) already reaches past it. Without
    /// `until`, arrives when `part` (or the vehicle) is within `within` metres and stopped.
    bool driveTo(std::function<Vec3()> target, float within, std::function<Object*()> part,
                 std::function<bool()> untilDone, int limit) {
        Hands& h = *hands_;
        bool reversing = false, arrived = false;
        int steering = 0;
        const bool ok = until(
            [&] {
                if (untilDone ? untilDone() : arrived) return true;
                Object* me = followedVehicle(engine());
                auto* dc = me ? me->getComponent<DrivingController>() : nullptr;
                if (!dc) return false;
                const Vec3 goal = target();
                float err = 0, dist = 0;
                heading(*me, goal, err, dist);
                const float near = dist;
                Object* p = part ? part() : nullptr;
                float lever = 0;
                if (p) {
                    dist = flat(p->transform().position(), goal);
                    const Vec3 off = p->transform().position() - me->transform().position();
                    lever =
                        std::max(0.0f, glm::dot(Vec3(off.x, 0, off.z), me->transform().forward()));
                }
                const float speed = std::fabs(dc->speedMetresPerSecond());
                if (trace_ && ++traced_ % 60 == 0)
                    std::fprintf(
                        stderr, "drive: err %.0f dist %.1f near %.1f km/h %.1f in %.2f/%.2f/%.2f\n",
                        err, dist, near, dc->speed, dc->throttleInput, dc->steerInput,
                        dc->brakeInput);
                const bool tracked = dc->tuning.tracked;
                const bool behind = !tracked && std::fabs(err) > 110 && near < 15;
                const bool tooClose =
                    lever > 0 && near < lever - 0.5f && (!tracked || std::fabs(err) < 60);
                if (!reversing && (behind || tooClose))
                    reversing = true;
                else if (reversing && std::fabs(err) < 50 && near > lever + 2)
                    reversing = false;
                else if (reversing && tracked && std::fabs(err) > 90)
                    reversing = false;
                if (reversing) {
                    // The brake held from a standstill backs up; steer the nose round.
                    h.gas(false);
                    h.steer(err > 0 ? -1 : 1);
                    h.brake(true);
                    return false;
                }
                const float stopping =
                    speed * speed / (2 * dc->brakeDeceleration / 3.6f) * 1.5f + 0.5f;
                if (!untilDone && dist <= within) {
                    arrived = speed < 0.3f;
                    h.gas(false);
                    h.steer(0);
                    h.brake(speed > 0.3f);
                    return false;
                }
                int want = steering;
                if (err > 6)
                    want = 1;
                else if (err < -6)
                    want = -1;
                else if (std::fabs(err) < 2)
                    want = 0;
                steering = want;
                h.steer(want);
                const bool approaching = !untilDone && dist - within < stopping;
                bool turnGas = true;
                if (std::fabs(err) > 60 && tracked)
                    turnGas = false;
                else if (std::fabs(err) > 20)
                    turnGas = dc->speed < 0.35f * dc->maxSpeed;
                const bool gas = (!approaching || speed < 1.0f) && turnGas;
                h.gas(gas);
                h.brake(!gas && approaching && speed > 1.0f);
                return false;
            },
            limit);
        h.gas(false);
        h.steer(0);
        h.brake(false);
        // Roll to a stop: a brake pressed again only after the lift brakes, not reverses.
        frames(4);
        until(
            [&] {
                Object* me = followedVehicle(engine());
                auto* dc = me ? me->getComponent<DrivingController>() : nullptr;
                const bool still = !dc || std::fabs(dc->speed) < 1.0f;
                h.brake(!still);
                return still;
            },
            300);
        h.brake(false);
        frames(2);
        return ok;
    }

    Vec3 navTarget() {
        Object* v = followedVehicle(engine());
        auto* hud = v ? v->getComponent<NavigationHud>() : nullptr;
        Object* t = hud ? hud->latestTarget() : nullptr;
        return t ? t->transform().position() : Vec3{0, 0, 0};
    }
    std::optional<Vec3> nearest(const char* tag) {
        Object* v = followedVehicle(engine());
        if (!v) return std::nullopt;
        std::optional<Vec3> best;
        float bestDistance = 1e30f;
        for (Object* o : engine().findAllWithTag(tag)) {
            const float d = flat(o->transform().position(), v->transform().position());
            if (d < bestDistance) bestDistance = d, best = o->transform().position();
        }
        return best;
    }

    /// The first mission from its objective: the driving controls taught one by one on a
    /// first play, the drive to the marker, the bed held up until the patch is done.
    void playMissionOne() {
        ASSERT_TRUE(until([&] { return reachable("OK"); }, 400)) << "no objective";
        shot("1_objective");
        tapControl(&Hands::confirm);
        ASSERT_TRUE(until([&] { return !open("Objective"); }, 120)) << "OK was not pressed";
        // The taught controls: accelerator, brake, accelerator again, left, right.
        tapControl(&Hands::gas);
        shot("1_tutorial_accelerator");
        ASSERT_TRUE(until([&] { return reachable("Brake"); }, 600)) << "the brake was not taught";
        shot("1_tutorial_brake");
        tapControl(&Hands::brake);
        tapControl(&Hands::gas);
        ASSERT_TRUE(until([&] { return reachable("Left"); }, 600)) << "left was not taught";
        hands_->steer(-1);
        frames(3);
        hands_->steer(0);
        frames(3);
        ASSERT_TRUE(until([&] { return reachable("Right"); }, 600)) << "right was not taught";
        shot("1_tutorial_right");
        hands_->steer(1);
        frames(3);
        hands_->steer(0);
        frames(3);
        ASSERT_TRUE(driveTo([&] { return navTarget(); }, 1.5f, nullptr, nullptr, 60 * 60))
            << "the truck never reached the marker";
        ASSERT_TRUE(until([&] { return active("/DrvCanvas/DumperControls"); }, 300))
            << "no bed controls at the patch";
        shot("1_at_patch");
        hands_->toolUp(true);
        until([&] { return angleZ("/Vehicles/DumpTruck/Bed") >= 30; }, 60 * 15);
        hands_->toolUp(false);
        ASSERT_TRUE(until([&] { return active("UIScript.dia_success"); }, 60 * 15))
            << "no success dialog";
        shot("1_success");
    }

    /// The sixth mission from its objective: walk to the excavator and board it by the
    /// door control, then four times take a rock bundle, hold the bucket over the pit and
    /// curl it until the load falls.
    void playMissionSix() {
        ASSERT_TRUE(until([&] { return reachable("OK"); }, 400)) << "no objective";
        tapControl(&Hands::confirm);
        ASSERT_TRUE(until([&] { return !open("Objective"); }, 120)) << "OK was not pressed";
        Object* entry = at("/LevelsParent/Level 05/DoorEntry");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(walkTo([&] { return entry->transform().position(); },
                           [&] { return active("DoorEnable.doorBtn"); }, 60 * 60))
            << "the door button never showed";
        shot("6_door");
        tapControl(&Hands::door);
        ASSERT_TRUE(until([&] { return active("/DrvCanvas/ExcavatorControls"); }, 300))
            << "the door control did not board the excavator";
        ASSERT_TRUE(until([&] { return !active("DoorEnable.dimmingPanel"); }, 300));
        const std::string bucket = "/Vehicles/Excavator/ArmBase/Boom/Stick/Bucket";
        const std::string load = bucket + "/RockLoad";
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE("load " + std::to_string(n));
            ASSERT_TRUE(driveTo([&] { return nearest("rocksBundle").value_or(Vec3{}); }, 0, nullptr,
                                [&] { return active(load); }, 60 * 60))
                << "no rock bundle taken";
            ASSERT_TRUE(driveTo([&] { return navTarget(); }, 1.2f, [&] { return at(bucket); },
                                nullptr, 60 * 60))
                << "the bucket never came over the pit";
            if (n == 1) shot("6_over_pit");
            hands_->bucket(1);
            until([&] { return angleZ(bucket) >= 78; }, 60 * 20);
            hands_->bucket(0);
            ASSERT_TRUE(until([&] { return !active(load); }, 60 * 20)) << "the load stayed";
            hands_->bucket(-1);
            until([&] { return angleZ(bucket) <= 10; }, 60 * 20);
            hands_->bucket(0);
            frames(2);
        }
        ASSERT_TRUE(until([&] { return active("UIScript.dia_success"); }, 60 * 10))
            << "no success dialog after the fourth load";
        shot("6_success");
    }

    std::unique_ptr<Hands> hands_;
    // With ROADCREW_AUTOPILOT_TRACE set, drives print where they are each second.
    const bool trace_ = std::getenv("ROADCREW_AUTOPILOT_TRACE") != nullptr;
    long traced_ = 0;
};

}  // namespace

// From the splash by keys alone: the privacy panel, the menu, the first mission's card,
// then the mission itself to its success dialog.
TEST_F(DesktopMissions, MissionOnePlayedByKeysFromTheMenuEndsInSuccess) {
    hands_ = std::make_unique<Keyboard>();
    toMenuByKeys();
    ASSERT_TRUE(tabTo("PlayBtn"));
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return reachable("Mission0"); }, 600));
    ASSERT_TRUE(tabTo("Mission0"));
    press(SDLK_RETURN);
    ASSERT_TRUE(until([&] { return client_.session().sceneName() == "GamePlay"; }, 1200));
    playMissionOne();
}

TEST_F(DesktopMissions, MissionSixPlayedByKeysEndsInSuccess) {
    hands_ = std::make_unique<Keyboard>();
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(5, error)) << error;
    playMissionSix();
}

TEST_F(DesktopMissions, MissionSixPlayedByAGamepadEndsInSuccess) {
    auto pad = std::make_unique<Gamepad>();
    ASSERT_TRUE(pad->attached()) << SDL_GetError();
    hands_ = std::move(pad);
    std::string error;
    ASSERT_TRUE(client_.session().startLevel(5, error)) << error;
    frames(2);  // the window opens the pad SDL announced
    playMissionSix();
    EXPECT_TRUE(client_.input().keysDrive()) << "the pad drove: the controls stay faded";
}

}  // namespace rc::render::test
