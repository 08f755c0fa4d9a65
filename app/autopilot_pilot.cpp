// The autopilot's hands: each plan step becomes pointer presses on the UI system, stick
// deflections and frames. Steering is a small controller on the heading error toward the
// target (steer buttons with a dead band; throttle eased off for sharp turns and for the
// stopping distance), so a plan survives small changes to a level's layout.
//
// The walker's stick has no consumer headless (the windowed client's input mapper reads
// it), so the pilot passes the stick's deflection on to the walker's controller through
// the same call the client makes.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "app/autopilot.h"
#include "app/object_path.h"
#include "app/run_loop.h"
#include "app/session.h"
#include "game/level/timer.h"
#include "platform/core/transform.h"
#include "platform/input/input_mapper.h"
#include "platform/physics/driving_controller.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/drive_button.h"
#include "platform/services/joystick.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace app {

namespace {

constexpr double kDefaultTimeout = 60;
// Pointer ids of the pilot's fingers: one per button it may hold at once.
constexpr int kTapPointer = 900;
constexpr int kHoldPointer = 901;
constexpr int kGasPointer = 902;
constexpr int kBrakePointer = 903;
constexpr int kSteerPointer = 904;

float number(const std::string& s) {
    float v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool compare(float a, const std::string& op, float b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

int axisIndex(const std::string& a) {
    return a == "x" ? 0 : a == "y" ? 1 : 2;
}

struct StepFailure {
    std::string message;
};

class Pilot {
public:
    Pilot(Session& session, const Plan& plan, std::ostream& out, const PilotHooks& hooks)
        : session_(session),
          plan_(plan),
          out_(out),
          hooks_(hooks),
          loop_(session, [this](double seconds) {
              if (!hooks_.clientMovesWalker) passStickToWalker();
              if (hooks_.frame)
                  hooks_.frame(seconds);
              else
                  session_.frame(seconds);
          }) {}

    AutopilotResult run() {
        AutopilotResult result;
        countdown_ = levelCountdown();  // a plan may begin inside a mission already
        int index = 0;
        for (const PlanStep& step : plan_.steps) {
            const double began = clock();
            try {
                execute(step.args);
            } catch (const StepFailure& f) {
                releaseAll();
                result.failure = plan_.file + ":" + std::to_string(step.line) + ": " + step.text +
                                 ": " + f.message;
                out_ << stamp() << "FAILED " << step.text << ": " << f.message << "\n";
                break;
            }
            out_ << stamp() << "ok " << step.text << " (" << std::fixed << std::setprecision(2)
                 << clock() - began << " s)\n";
            if (hooks_.afterStep) hooks_.afterStep(step, index);
            ++index;
        }
        releaseAll();
        result.success = result.failure.empty();
        result.frames = loop_.frames();
        result.simulatedSeconds = clock();
        result.loadingWallSeconds = loading_;
        result.countdownSeconds = countdown_;
        return result;
    }

private:
    rc::Engine& engine() { return session_.engine(); }
    rc::UiSystem& ui() { return engine().system<rc::UiSystem>(); }
    double clock() const { return loop_.simulatedSeconds(); }
    std::string stamp() const {
        std::ostringstream s;
        s << "[" << std::fixed << std::setprecision(2) << std::setw(7) << clock() << " s] ";
        return s.str();
    }
    [[noreturn]] void fail(const std::string& what) { throw StepFailure{what}; }

    // --- frames ---------------------------------------------------------------------

    void frame() { loop_.frame(); }
    void runFor(double seconds) {
        StopRules rules;
        rules.frames = RunLoop::framesIn(seconds);
        loop_.run(rules);
    }
    template <class Pred, class Tick>
    void runUntil(Pred done, Tick tick, const std::string& what) {
        StopRules rules;
        rules.until = done;
        rules.simulatedSeconds = timeout_;
        if (loop_.run(rules, tick) == Stop::SimulatedSeconds) {
            std::ostringstream s;
            s << what << " did not happen within " << timeout_ << " s";
            fail(s.str());
        }
    }

    // --- naming things ----------------------------------------------------------------

    rc::Object& object(const std::string& path) {
        // Only a frame or a finger runs the game's code, so a name asked for again before
        // either, while nothing came or went, names the same object: a drive asks for its
        // moving part twice a frame.
        // The names asked for stay listed (most are asked for again and again); only what
        // they found is forgotten.
        const DrawnAt now{loop_.frames(), touches_, engine().structureVersion(), &engine()};
        Named* entry = nullptr;
        for (Named& n : named_)
            if (n.path == path) entry = &n;
        if (entry && entry->at == now) return *entry->found;
        // A path of object names and child indices, without a field, names what the
        // structure alone decides: it stays good across frames while nothing comes, goes,
        // moves or is renamed.
        if (entry && entry->structural && entry->at.structure == now.structure &&
            entry->at.engine == now.engine && entry->names == engine().nameVersion())
            return *entry->found;
        PathResult r = session_.paths().resolve(engine(), path);
        if (!r.object) fail(r.error);
        if (!entry) {
            const bool structural = path.starts_with("/") && path.find('.') == std::string::npos;
            named_.push_back({path, nullptr, {}, structural, 0});
            entry = &named_.back();
        }
        entry->found = r.object;
        entry->at = now;
        entry->names = engine().nameVersion();
        return *r.object;
    }
    rc::Button& button(const std::string& path) {
        rc::Object& o = object(path);
        rc::Button* b = o.getComponent<rc::Button>();
        if (!b) fail(path + " is not a button");
        return *b;
    }
    // Where a finger lands on the button: the centre of a graphic that reaches it.
    std::optional<rc::Vec2> touchPoint(const rc::Button& b) {
        const std::vector<rc::UiDrawItem>& items = drawn();
        for (const rc::UiDrawItem& item : items)
            if (item.button == &b && item.hitTarget &&
                rc::UiSystem::buttonAt(items, item.rect.center()) == &b)
                return item.rect.center();
        return std::nullopt;
    }
    // What the screen shows now. Only a frame, a finger or objects coming and going change
    // it, so it is laid out again only then (a drive presses buttons many times a second).
    const std::vector<rc::UiDrawItem>& drawn() {
        const DrawnAt now{loop_.frames(), touches_, engine().structureVersion(), &engine()};
        if (!(now == drawnAt_)) {
            ui().drawList(drawn_);
            drawnAt_ = now;
        }
        return drawn_;
    }
    rc::Vec2 reach(const std::string& path) {
        rc::Button& b = button(path);
        std::optional<rc::Vec2> p = touchPoint(b);
        if (!p || !b.acceptsInput())
            fail(path + " cannot be pressed by a player now (hidden, covered or off)");
        return *p;
    }

    // --- conditions -------------------------------------------------------------------

    bool holds(const std::vector<std::string>& a, size_t at) {
        const std::string& kind = a[at];
        if (kind == "scene") return session_.sceneName() == a[at + 1];
        if (kind == "active" || kind == "inactive") {
            const bool on = object(a[at + 1]).activeInHierarchy();
            return kind == "active" ? on : !on;
        }
        if (kind == "reachable") {
            rc::Button& b = button(a[at + 1]);
            return b.acceptsInput() && touchPoint(b).has_value();
        }
        if (kind == "angle" || kind == "scale") {
            rc::Transform& t = object(a[at + 1]).transform();
            const rc::Vec3 v = kind == "angle" ? t.localEulerAngles() : t.localScale();
            return compare(v[axisIndex(a[at + 2])], a[at + 3], number(a[at + 4]));
        }
        // fill
        rc::Image* image = object(a[at + 1]).getComponent<rc::Image>();
        if (!image) fail(a[at + 1] + " has no image");
        return compare(image->fillAmount(), a[at + 2], number(a[at + 3]));
    }
    static std::string describe(const std::vector<std::string>& a, size_t at) {
        std::string s;
        for (size_t i = at; i < a.size(); ++i) s += (i > at ? " " : "") + a[i];
        return s;
    }

    // --- fingers ----------------------------------------------------------------------

    void down(const std::string& path, int pointer) {
        const rc::Vec2 p = reach(path);
        note(rc::InputEvent::Kind::TouchDown, pointer, p);
        ui().pointerDown(p, pointer, drawn());
        ++touches_;
        fingers_[pointer] = p;
    }
    void up(int pointer) {
        auto it = fingers_.find(pointer);
        if (it == fingers_.end()) return;
        note(rc::InputEvent::Kind::TouchUp, pointer, it->second);
        // The release looks only at the front-most target under the finger.
        ui().pointerUp(it->second, pointer);
        ++touches_;
        fingers_.erase(it);
    }
    bool isDown(int pointer) const { return fingers_.count(pointer) != 0; }
    void note(rc::InputEvent::Kind kind, int pointer, rc::Vec2 at) {
        if (!hooks_.onInput) return;
        rc::InputEvent e;
        e.kind = kind;
        e.pointer = pointer;
        e.at = at;
        hooks_.onInput(e);
    }
    void setStick(rc::Joystick& j, float h, float v) {
        if (hooks_.onInput) {
            rc::InputEvent e;
            e.kind = rc::InputEvent::Kind::Stick;
            e.path = j.object().path();
            e.value = {h, v, 0};
            hooks_.onInput(e);
        }
        j.setAxes(h, v);
    }
    void releaseStick(rc::Joystick& j) {
        if (hooks_.onInput) {
            rc::InputEvent e;
            e.kind = rc::InputEvent::Kind::StickRelease;
            e.path = j.object().path();
            hooks_.onInput(e);
        }
        j.release();
    }
    void releaseAll() {
        while (!fingers_.empty()) up(fingers_.begin()->first);
        if (rc::Joystick* s = stick_.get()) releaseStick(*s);
        stick_ = {};
    }

    // --- the walker -------------------------------------------------------------------

    rc::Object* walker() { return engine().findWithTag("Player"); }
    void passStickToWalker() {
        // Only the autopilot's own finger moves a stick, so the walker's stick gives its
        // deflection; the walker's controller walks it on the engine's steps.
        rc::steerWalker(engine(), 0, 0);
    }

    // --- targets and heading ----------------------------------------------------------

    // The point to head for, or nullopt when the target is gone.
    std::optional<rc::Vec3> targetPoint(const std::vector<std::string>& a,
                                        const rc::Object& mover) {
        if (a[2] == "nav") {
            rc::NavigationHud* hud = mover.getComponent<rc::NavigationHud>();
            rc::Object* t = hud ? hud->latestTarget() : nullptr;
            if (!t) return std::nullopt;
            return t->transform().position();
        }
        if (a[2] == "nearest") {
            const rc::Vec3 from = mover.transform().position();
            std::optional<rc::Vec3> best;
            float bestDistance = std::numeric_limits<float>::max();
            for (rc::Object* o : engine().findAllWithTag(a[3])) {
                const rc::Vec3 p = o->transform().position();
                const float d = glm::length(rc::Vec3(p.x - from.x, 0, p.z - from.z));
                if (d < bestDistance) bestDistance = d, best = p;
            }
            return best;
        }
        return object(a[2]).transform().position();
    }
    struct MoveArgs {
        float within = 2;
        size_t until = 0;  // index of the condition, 0 when none
        std::string part;  // the part that must arrive; empty: the mover itself
    };
    static MoveArgs moveArgs(const std::vector<std::string>& a) {
        MoveArgs m;
        size_t i = a[2] == "nearest" ? 4 : 3;
        if (i < a.size() && a[i] == "by") m.part = a[i + 1], i += 2;
        if (i < a.size() && a[i] == "within") m.within = number(a[i + 1]), i += 2;
        if (i < a.size() && a[i] == "until") m.until = i + 1;
        return m;
    }
    // Degrees from the mover's heading to the target, right positive; and the flat distance.
    static void heading(const rc::Object& mover, rc::Vec3 target, float& error, float& distance) {
        const rc::Transform& t = mover.transform();
        rc::Vec3 d = target - t.position();
        d.y = 0;
        distance = glm::length(d);
        const float ahead = glm::dot(d, t.forward());
        const float side = glm::dot(d, t.right());
        error = glm::degrees(std::atan2(side, ahead));
    }

    static float flatDistance(rc::Vec3 a, rc::Vec3 b) {
        return glm::length(rc::Vec3(a.x - b.x, 0, a.z - b.z));
    }

    void walk(const std::vector<std::string>& a) {
        rc::Object* w = walker();
        if (!w) fail("there is no walker on foot");
        rc::Joystick* stick = rc::walkerStick(engine(), *w);
        if (!stick) fail("the walker has no on-screen stick a player could use");
        stick_ = stick->refAs<rc::Joystick>();
        const MoveArgs m = moveArgs(a);
        bool arrived = false;
        runUntil(
            [&] {
                if (m.until) return holds(a, m.until);
                return arrived;
            },
            [&] {
                rc::Object* me = walker();
                rc::Joystick* s = stick_.get();
                if (!me || !s) fail("the walker or its stick went away");
                std::optional<rc::Vec3> t = targetPoint(a, *me);
                if (!t) fail("the target is gone");
                float err = 0, dist = 0;
                heading(*me, *t, err, dist);
                if (!m.part.empty()) dist = flatDistance(object(m.part).transform().position(), *t);
                if (!m.until && dist <= m.within) {
                    arrived = true;
                    setStick(*s, 0, 0);
                    return;
                }
                // Turn toward the target; walk on only while roughly facing it.
                const float turn = std::clamp(err / 30.0f, -1.0f, 1.0f);
                const float go = std::fabs(err) < 50 ? 1.0f : 0.0f;
                setStick(*s, turn, go);
            },
            "walking to " + describe(a, 2));
        if (rc::Joystick* s = stick_.get()) releaseStick(*s);
        stick_ = {};
        if (arrived) frame();  // the stick's release takes effect
    }

    void drive(const std::vector<std::string>& a) {
        rc::DrivingController* first = rc::DriveButton::drivenVehicle(engine(), drivers_);
        if (!first) fail("no vehicle is being driven");
        rc::Ref<rc::DrivingController> vehicle = first->refAs<rc::DrivingController>();
        const MoveArgs m = moveArgs(a);
        bool arrived = false;
        int steering = 0;  // -1 left held, 1 right held
        bool reversing = false;
        runUntil(
            [&] {
                if (m.until) return holds(a, m.until);
                return arrived;
            },
            [&] {
                rc::DrivingController* dc = vehicle.get();
                if (!dc || !dc->isActiveAndEnabled()) fail("the driven vehicle went away");
                rc::Object& me = dc->object();
                std::optional<rc::Vec3> t = targetPoint(a, me);
                if (!t) fail("the target is gone");
                float err = 0, dist = 0;
                heading(me, *t, err, dist);
                const float near = dist;
                if (!m.part.empty()) dist = flatDistance(object(m.part).transform().position(), *t);
                const float speed = std::fabs(dc->speedMetresPerSecond());
                trace(me, err, dist, dc->speed);
                // A target close behind lies inside the turning circle: back up, turning the
                // nose toward it, until it is ahead enough to drive at.
                // The same when the part that must arrive (a bucket out in front) already
                // reaches past the target: back off to the part's reach.
                float lever = 0;
                if (!m.part.empty()) {
                    const rc::Vec3 off =
                        object(m.part).transform().position() - me.transform().position();
                    lever = std::max(0.0f,
                                     glm::dot(rc::Vec3(off.x, 0, off.z), me.transform().forward()));
                }
                const bool behind = !dc->tuning.tracked && std::fabs(err) > 110 && near < 15;
                // A tracked vehicle facing well away skids round on the spot first: backing
                // up then only carries it away with its nose still turned from the target.
                const bool tooClose = lever > 0 && near < lever - 0.5f &&
                                      (!dc->tuning.tracked || std::fabs(err) < 60);
                if (!reversing && (behind || tooClose))
                    reversing = true;
                else if (reversing && std::fabs(err) < 50 && near > lever + 2)
                    reversing = false;
                else if (reversing && dc->tuning.tracked && std::fabs(err) > 90)
                    reversing = false;  // backed round too far: skid the rest of the way
                if (reversing) {
                    setGas(false);
                    setSteer(steering, err > 0 ? -1 : 1);
                    reverse(*dc);
                    return;
                }
                if (reverseHeld) {
                    setBrake(false);
                    reverseHeld = false;
                }
                // Metres the vehicle needs to stop under full brake, with room to spare.
                const float stopping =
                    speed * speed / (2 * dc->brakeDeceleration / 3.6f) * 1.5f + 0.5f;
                if (!m.until && dist <= m.within) {
                    arrived = speed < 0.3f;
                    setGas(false);
                    setSteer(steering, 0);
                    setBrake(speed > 0.3f);
                    return;
                }
                // Steering with a dead band, wider to start than to stop, so the buttons
                // do not flutter.
                int want = steering;
                if (err > 6)
                    want = 1;
                else if (err < -6)
                    want = -1;
                else if (std::fabs(err) < 2)
                    want = 0;
                setSteer(steering, want);
                const bool approaching = !m.until && dist - m.within < stopping;
                // Turning: the front wheels turn less the faster the vehicle goes, so slow
                // down for a turn; tracked vehicles skid round on the spot for a sharp one.
                // Short of the goal and nearly stopped: creep on.
                const float turning = std::fabs(err);
                bool turnGas = true;
                if (turning > 60 && dc->tuning.tracked)
                    turnGas = false;
                else if (turning > 20)
                    turnGas = dc->speed < 0.35f * dc->maxSpeed;
                const bool creep = speed < 1.0f;
                const bool gas = (!approaching || creep) && turnGas;
                setGas(gas);
                setBrake(!gas && approaching && speed > 1.0f);
            },
            "driving to " + describe(a, 2));
        setGas(false);
        setSteer(steering, 0);
        // A brake held since a standstill is the reverse gear: lift it across a physics
        // step first, so the next press brakes instead of backing on.
        if (reverseHeld) {
            setBrake(false);
            liftedAt_ = loop_.frames();
        }
        // Come to a stop without reaching the brake's reverse gear.
        runUntil(
            [&] {
                rc::DrivingController* dc = vehicle.get();
                return !dc || !dc->isActiveAndEnabled() || std::fabs(dc->speed) < 1.0f;
            },
            [&] {
                if (loop_.frames() - liftedAt_ >= 3) setBrake(true);
            },
            "stopping");
        setBrake(false);
    }
    // The brake button backs the vehicle up when it is pressed at a standstill; a press
    // that began while moving only stops it, so lift the finger and press again.
    void reverse(const rc::DrivingController& dc) {
        const float kmh = std::fabs(dc.speed);
        if (isDown(kBrakePointer) && !reverseHeld && kmh < 0.3f) {
            up(kBrakePointer);
            liftedAt_ = loop_.frames();
        }
        // Keep the finger up across a physics step, or the controller never sees the lift.
        if (!isDown(kBrakePointer) && loop_.frames() - liftedAt_ >= 3) {
            reverseHeld = kmh < 0.5f;
            down("/DrvCanvas/Brake", kBrakePointer);
        }
    }
    void setGas(bool on) {
        if (on && !isDown(kGasPointer)) down("/DrvCanvas/Accelerator", kGasPointer);
        if (!on) up(kGasPointer);
    }
    void setBrake(bool on) {
        if (on && !isDown(kBrakePointer)) down("/DrvCanvas/Brake", kBrakePointer);
        if (!on) up(kBrakePointer);
        if (!on) reverseHeld = false;
    }
    void setSteer(int& current, int want) {
        if (want == current) return;
        up(kSteerPointer);
        if (want != 0) down(want < 0 ? "/DrvCanvas/Left" : "/DrvCanvas/Right", kSteerPointer);
        current = want;
    }

    static float steerOf(const rc::Object& o) {
        auto* dc = o.getComponent<rc::DrivingController>();
        return dc ? dc->steerInput : 0.0f;
    }
    // With ROADCREW_AUTOPILOT_TRACE set, a line each simulated second while moving.
    void trace(const rc::Object& me, float err, float dist, float speed) {
        static const bool on = std::getenv("ROADCREW_AUTOPILOT_TRACE") != nullptr;
        if (!on || loop_.frames() % 60 != 0) return;
        const rc::Vec3 p = me.transform().position();
        out_ << stamp() << "  at (" << p.x << ", " << p.y << ", " << p.z << ") heading error "
             << err << " deg, " << dist << " m to go, " << speed << " km/h, yaw "
             << me.transform().eulerAngles().y << ", steer " << steerOf(me) << "\n";
    }

    // --- steps ------------------------------------------------------------------------

    void execute(const std::vector<std::string>& a) {
        const std::string& verb = a[0];
        std::string error;
        if (verb == "launch" || verb == "level") {
            const auto began = std::chrono::steady_clock::now();
            const int level = verb == "launch" ? -1 : static_cast<int>(number(a[1]));
            if (hooks_.onStart) hooks_.onStart(level);
            const bool ok = level < 0 ? session_.launch(error) : session_.startLevel(level, error);
            loading_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            if (!ok) fail(error);
            if (verb == "level") countdown_ = levelCountdown();
        } else if (verb == "wait") {
            runFor(number(a[1]));
        } else if (verb == "timeout") {
            timeout_ = number(a[1]);
        } else if (verb == "click") {
            down(a[1], kTapPointer);
            frame();
            up(kTapPointer);
            frame();
        } else if (verb == "hold") {
            down(a[1], kHoldPointer);
            if (a[2] == "for")
                runFor(number(a[3]));
            else
                runUntil([&] { return holds(a, 3); }, [] {}, describe(a, 3));
            up(kHoldPointer);
            frame();
        } else if (verb == "stick") {
            rc::Joystick* s = object(a[1]).getComponent<rc::Joystick>();
            if (!s || !s->shown()) fail(a[1] + " is not a stick a player can use now");
            stick_ = s->refAs<rc::Joystick>();
            const float h = number(a[2]), v = number(a[3]);
            runUntil([&] { return holds(a, 5); },
                     [&] {
                         if (rc::Joystick* j = stick_.get()) setStick(*j, h, v);
                     },
                     describe(a, 5));
            if (rc::Joystick* j = stick_.get()) releaseStick(*j);
            stick_ = {};
        } else if (verb == "walk") {
            walk(a);
        } else if (verb == "drive") {
            drive(a);
        } else if (verb == "await") {
            runUntil([&] { return holds(a, 1); }, [] {}, describe(a, 1));
        } else if (verb == "expect") {
            if (!holds(a, 1)) fail("it does not hold");
        }
    }

    // The countdown the mission starts with: the timer under the active level root.
    float levelCountdown() {
        const rc::Object* parent = engine().findPath("/LevelsParent");
        if (!parent) return 0;
        for (size_t k = 0; k < parent->childCount(); ++k) {
            if (!parent->child(k)->activeSelf()) continue;
            std::vector<const rc::Object*> open{parent->child(k)};
            while (!open.empty()) {
                const rc::Object* o = open.back();
                open.pop_back();
                if (const auto* t = o->getComponent<game::timer>()) return t->counter;
                for (size_t c = 0; c < o->childCount(); ++c) open.push_back(o->child(c));
            }
        }
        return 0;
    }

    Session& session_;
    const Plan& plan_;
    std::ostream& out_;
    const PilotHooks& hooks_;
    RunLoop loop_;
    double loading_ = 0;
    float countdown_ = 0;
    double timeout_ = kDefaultTimeout;
    std::map<int, rc::Vec2> fingers_;
    bool reverseHeld = false;  // the brake press under way began at a standstill
    long liftedAt_ = -100;     // frame the brake was last lifted to engage the reverse gear
    rc::Ref<rc::Joystick> stick_;
    rc::SceneDrivers drivers_;  // the scene's driving controllers, kept between drives
    struct DrawnAt {
        long frame = -1;
        long touches = 0;
        uint64_t structure = 0;
        const rc::Engine* engine = nullptr;
        bool operator==(const DrawnAt&) const = default;
    };
    std::vector<rc::UiDrawItem> drawn_;
    DrawnAt drawnAt_;
    struct Named {
        std::string path;
        rc::Object* found;  // good while `at` is now (or its structure, when structural)
        DrawnAt at;
        bool structural = false;  // a hierarchy path with no field in it
        uint64_t names = 0;       // the engine's nameVersion when found
    };
    std::vector<Named> named_;
    long touches_ = 0;  // pointer events delivered so far
};

}  // namespace

AutopilotResult runPlan(Session& session, const Plan& plan, std::ostream& out,
                        const PilotHooks& hooks) {
    return Pilot(session, plan, out, hooks).run();
}

}  // namespace app
