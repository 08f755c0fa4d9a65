/*
 * Plays scenario scripts against a real game session and counts which expectations held. For each
 * file a runner opens a session on a save path, then carries out the commands in order: some
 * change the game, some run frames, and some compare what they find with a wanted value. Object
 * paths are looked up again for each command, because frames in between can destroy or replace
 * objects. A command that cannot run returns false with a message and ends its file, while an
 * expectation that does not hold is counted and the script goes on. The outer loop gives each file
 * its save, adds up the tallies and turns them into an exit status.
 */
#include "app/scenario_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/object_path.h"
#include "app/registry.h"
#include "app/session.h"
#include "platform/core/data_path.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/scene_parser.h"
#include "platform/services/analytics.h"
#include "platform/services/back_key.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

// A command that cannot run (a wrong path, a missing component) is one failure and ends
// its file, since what follows would only fail for the same reason. A failed `expect`
// is one failure and the file goes on.

namespace app {

namespace {

struct CommandError {
    std::string message;
};

// Carries out one script. The session, the frame rate and the tally live here, so `restart` can
// replace the session while the rate and the counts carry on.
class Runner {
public:
    // The script, the stream and the scene list are held by reference and must outlive the runner;
    // the save path is copied.
    Runner(const ScenarioScript& script, std::string savePath, std::ostream& out,
           const std::vector<rc::SceneEntry>& scenes)
        : script_(script), savePath_(std::move(savePath)), out_(out), scenes_(scenes) {}

    ScenarioTally run() {
        newSession();
        for (const ScenarioCommand& c : script_.commands) {
            current_ = &c;
            std::string error;
            if (!execute(c, error)) {
                fail(error);
                break;
            }
            // A scene switch that failed during the command's frames ends the file too:
            // what follows would run against the old scene.
            if (std::optional<std::string> failed = session_->takeLoadFailure()) {
                fail(*failed);
                break;
            }
        }
        session_.reset();
        return tally_;
    }

private:
    void newSession() {
        // The old session must be gone before the next one is built on the same save path.
        // Assigning the new pointer alone would build the new session first and have two of them
        // on one save for a moment.
        session_.reset();
        session_ = std::make_unique<Session>(savePath_, scenes_, Physics::Simulated);
        // The run loop asks for a load failure after each command and reports it with the script's
        // file and line, so the session does not print it as well.
        session_->printLoadFailures(false);
    }

    // Reads the line number through `current_`, so it may be called only once a command has been
    // made current.
    void fail(const std::string& what) {
        ++tally_.failed;
        out_ << script_.file << ":" << current_->line << ": " << what << "\n";
    }
    // Counts an expectation either way and lets the script go on. Errors that must stop the file
    // go back through `error` and a false return instead, and are counted once in run().
    void check(bool ok, const std::string& what) {
        if (ok)
            ++tally_.passed;
        else
            fail(what);
    }

    // The count leaves out the verb: `level 3` has one argument. This is a minimum, and extra
    // words pass here; commands with a fixed shape, such as `spawn`, compare the exact size
    // themselves.
    bool need(const ScenarioCommand& c, size_t n, const char* usage, std::string& error) {
        if (c.args.size() >= n) return true;
        error = "usage: " + std::string(usage);
        return false;
    }

    // The pointer is good for the current command. After frames have run the object may be gone,
    // so `hold` looks its path up a second time.
    rc::Object* object(const std::string& path, std::string& error) {
        PathResult r = resolveObjectPath(session_->engine(), path);
        if (!r.object) error = path + ": " + r.error;
        return r.object;
    }

    // "Component.field" → (component on the object, field name)
    rc::Component* componentField(rc::Object& o, const std::string& componentDotField,
                                  std::string& field, std::string& error) {
        // Splits at the first dot: "Body.mass" gives the component "Body" and the field "mass",
        // and any later dot stays in the field name. `call` uses the same split for its method
        // name.
        const auto dot = componentDotField.find('.');
        if (dot == std::string::npos) {
            error = "write Component.field, not " + componentDotField;
            return nullptr;
        }
        const std::string type = componentDotField.substr(0, dot);
        field = componentDotField.substr(dot + 1);
        rc::Component* c = componentByName(o, type);
        if (!c) error = o.path() + " has no " + type;
        return c;
    }

    // Runs frames of equal length at the script's rate, 1/60 s each until `fps` changes it. The
    // result is true in all cases, so that a command can end by returning this call.
    bool advanceFrames(long frames) {
        for (long i = 0; i < frames; ++i) session_->frame(1.0 / fps_);
        return true;
    }

    bool execute(const ScenarioCommand& c, std::string& error) {
        const std::string& v = c.verb;
        const auto& a = c.args;
        // Does nothing while the script runs. runScenarioFiles looked for this command before the
        // start, when it chose the save file.
        if (v == "keep" && !a.empty() && a[0] == "save") return true;  // handled by the caller
        if (v == "fps") {
            if (!need(c, 1, "fps N", error)) return false;
            int n = std::atoi(a[0].c_str());
            // The comma form, used all through this class, stores the message and then returns the
            // value after the comma.
            if (n <= 0 || n > 1000) return error = "fps must be 1 to 1000", false;
            // The rate holds for later `advance`, `frames`, `hold` and `key` commands, and a
            // `restart` leaves it as it is. `steps` works out its own frame length.
            fps_ = n;
            return true;
        }
        if (v == "save") {
            if (!need(c, 2, "save KEY VALUE", error)) return false;
            // `quoted` is indexed like `args`, so the same index must be used for both. The kind
            // of the parsed value then decides whether the key is stored as an int or as a float;
            // a word of any other kind ends the file.
            rc::Value val = parseScenarioValue(a[1], c.quoted[1]);
            if (auto i = val.as<int>())
                session_->store().setInt(a[0], *i);
            else if (auto f = val.as<float>())
                session_->store().setFloat(a[0], *f);
            else
                return error = "save takes an int or a float value", false;
            return true;
        }
        if (v == "launch") return session_->launch(error);
        if (v == "level") {
            if (!need(c, 1, "level N", error)) return false;
            long n = 0;
            // Both ends are allowed, so there are 25 valid indexes, 0 to 24.
            if (!wholeNumber(a[0], n) || n < 0 || n > 24)
                return error = "level " + a[0] + ": the level index must be 0 to 24", false;
            return session_->startLevel(static_cast<int>(n), error);
        }
        if (v == "restart") {
            // Opens another session on the same save path, as when the program is closed and
            // started again. Objects and clocks of the old session are gone.
            newSession();
            return true;
        }
        if (v == "advance") {
            if (!need(c, 1, "advance SECONDS", error)) return false;
            long frames = 0;
            // secondsToFrames writes its message without the verb, so that `advance` and `hold`
            // can each put their own name in front.
            if (!secondsToFrames(a[0], frames, error)) return error = "advance: " + error, false;
            return advanceFrames(frames);
        }
        if (v == "frames") {
            if (!need(c, 1, "frames N", error)) return false;
            long n = 0;
            // The upper bound is a day at the highest rate `fps` allows: 86400 s times 1000 frames
            // is 86,400,000 frames.
            if (!wholeNumber(a[0], n) || n < 0 || n > kMaxSeconds * 1000)
                return error = "frames needs a count, 0 to " + std::to_string(kMaxSeconds * 1000) +
                               ", not '" + a[0] + "'",
                       false;
            return advanceFrames(n);
        }
        if (v == "click" || v == "press" || v == "release") {
            if (!need(c, 1, "click|press|release PATH", error)) return false;
            // A release does not ask whether the button can be reached, since something may have
            // covered it after the press. It must still be active and enabled.
            rc::Button* b = button(a[0], error, v != "release");
            if (!b) return false;
            if (v == "click") b->click();
            if (v == "press") b->press();
            if (v == "release") b->release();
            return true;
        }
        if (v == "hold") {
            if (!need(c, 2, "hold PATH SECONDS", error)) return false;
            long frames = 0;
            // The duration is read before the button is pressed, so a bad number leaves no button
            // held down.
            if (!secondsToFrames(a[1], frames, error)) return error = "hold: " + error, false;
            rc::Button* b = button(a[0], error);
            if (!b) return false;
            b->press();
            advanceFrames(frames);
            // The press may have hidden or destroyed it; release what is still there.
            PathResult again = resolveObjectPath(session_->engine(), a[0]);
            // A path that no longer resolves is no error here: a press that closes its own dialog
            // is a normal outcome.
            if (again.object)
                if (auto* still = again.object->getComponent<rc::Button>()) still->release();
            return true;
        }
        if (v == "key") {
            if (!need(c, 1, "key back", error)) return false;
            if (a[0] != "back") return error = "the only key is back", false;
            // The key is down for one frame, as a player's press is.
            session_->engine().system<rc::BackKey>().press();
            return advanceFrames(1);
        }
        if (v == "overlap" || v == "separate") {
            if (!need(c, 2, "overlap|separate PATH_A PATH_B", error)) return false;
            rc::Object* x = object(a[0], error);
            if (!x) return false;
            rc::Object* y = object(a[1], error);
            if (!y) return false;
            // Both objects must resolve before physics is touched. No frame runs in this command,
            // so a script that needs the game to go on afterwards adds `frames` or `steps`.
            auto& physics = session_->engine().system<rc::PhysicsWorld>();
            std::string why;
            const bool ok = v == "overlap" ? physics.forceOverlap(*x, *y, &why)
                                           : physics.endOverlap(*x, *y, &why);
            if (!ok) return error = v + " " + a[0] + " " + a[1] + ": " + why, false;
            return true;
        }
        if (v == "steps") {
            if (!need(c, 1, "steps N", error)) return false;
            long n = 0;
            if (!wholeNumber(a[0], n) || n < 0)
                return error = "steps needs a count, 0 or more", false;
            return physicsSteps(n, error);
        }
        if (v == "spawn") return spawn(c, error);
        if (v == "call") return call(c, error);
        // Must stand before the plain `set`, which would otherwise take the word "transform" for
        // an object path.
        if (v == "set" && !a.empty() && a[0] == "transform") return setTransform(c, error);
        if (v == "set") return set(c, error);
        if (v == "print") return print(c, error);
        if (v == "expect") return expect(c, error);
        error = "unknown command '" + v + "'";
        return false;
    }

    // The longest stretch one advance or hold runs: a day of game time.
    static constexpr long kMaxSeconds = 86400;

    // A number of seconds, 0 to a day, as whole frames at the current rate.
    bool secondsToFrames(const std::string& word, long& frames, std::string& error) const {
        double s = 0;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), s);
        // The whole word must be used up, so "1.5s" is refused. from_chars accepts "inf" and
        // "nan", and a NaN would slip through both comparisons, hence the test for a finite value.
        if (ec != std::errc() || p != word.data() + word.size() || !std::isfinite(s) || s < 0 ||
            s > kMaxSeconds)
            return error = "needs seconds, 0 to " + std::to_string(kMaxSeconds) + ", not '" + word +
                           "'",
                   false;
        // Rounds to the nearest frame. At 60 fps, 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1,
        // and 0.005 s is 0.3 and becomes 0, so a very short wait may run no frame at all.
        frames = std::lround(s * fps_);
        return true;
    }

    // True when the whole word is a number that fits. "12x" is refused although `out` then already
    // holds 12, so callers must not use `out` after a false return. A leading plus sign is refused
    // as well.
    static bool wholeNumber(const std::string& word, long& out) {
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && p == word.data() + word.size();
    }
    // The same rule for floats: trailing characters, values beyond the range of a float,
    // infinities and NaN are all refused.
    static bool realNumber(const std::string& word, float& out) {
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && p == word.data() + word.size() && std::isfinite(out);
    }

    // Exactly N physics steps: frames of one fixed step each at the current time scale.
    bool physicsSteps(long n, std::string& error) {
        rc::Time& time = session_->engine().time();
        // The goal is an absolute step count taken from the engine. The loop ends on steps that
        // really ran, not on frames given, so a frame that completes no step is simply followed by
        // another.
        const uint64_t until = time.fixedStepCount() + static_cast<uint64_t>(n);
        while (time.fixedStepCount() < until) {
            // Read again before each frame, because the game may slow down or pause during one. If
            // it stops after 3 of 10 steps, the message says 7 were left.
            const float scale = time.timeScale();
            if (scale <= 0)
                return error = "time is stopped (time scale 0), so no physics step runs; " +
                               std::to_string(until - time.fixedStepCount()) + " of " +
                               std::to_string(n) + " steps were left",
                       false;
            // Dividing by the scale makes the scaled time of the frame one fixed step: at scale
            // 0.5 it asks for twice the fixed delta in real seconds. The cap is the longest frame
            // the engine takes, so at a very low scale one step needs several frames.
            session_->frame(std::min(rc::Time::kFixedDelta / scale, rc::Time::kMaxFrameReal));
        }
        return true;
    }

    // spawn PREFAB under PATH at X Y Z [as NAME]: a prefab copy placed at a local position.
    bool spawn(const ScenarioCommand& c, std::string& error) {
        const auto& a = c.args;
        const char* usage = "spawn PREFAB under PATH at X Y Z [as NAME]";
        // The plain form has seven words after the verb, and "as NAME" makes nine. Eight words fit
        // neither form.
        if (a.size() != 7 && a.size() != 9) return error = std::string("usage: ") + usage, false;
        if (a[1] != "under" || a[3] != "at" || (a.size() == 9 && a[7] != "as"))
            return error = std::string("usage: ") + usage, false;
        rc::Vec3 at;
        for (int k = 0; k < 3; ++k)
            if (!realNumber(a[4 + k], (&at.x)[k]))
                return error = "'" + a[4 + k] + "' is not a number (spawn ... at X Y Z)", false;
        rc::Object* parent = object(a[2], error);
        if (!parent) return false;
        // Refusing slashes, backslashes and dots leaves a bare name, with no folder and no file
        // extension.
        if (a[0].find_first_of("/\\.") != std::string::npos || a[0].empty())
            return error =
                       "a prefab is named by its file name in assets/prefabs, not '" + a[0] + "'",
                   false;
        // Writes a scene of one object and sends it through the ordinary scene parser, so a
        // spawned prefab is built the way one in a scene file is. `spawn Cone under Road at 1 0 2
        // as Left` becomes an object list with prefab "Cone" and name "Left".
        std::string text = "objects:\n  - prefab: \"" + a[0] + "\"\n";
        if (a.size() == 9) {
            std::string quoted;
            // The name stands between double quotes in that text, so a quote or a backslash inside
            // it gets a backslash in front and cannot end the string early.
            for (char ch : a[8])
                quoted += (ch == '"' || ch == '\\') ? std::string("\\") + ch : std::string(1, ch);
            text += "    name: \"" + quoted + "\"\n";
        }
        rc::SceneLoadOptions options;
        options.prefabDir = rc::dataPath("assets/prefabs");
        rc::SceneParseResult parsed =
            rc::parseSceneText(text, "spawn " + a[0], componentRegistry(), options);
        // Parse errors return before anything is instantiated, so a failed spawn adds no object to
        // the scene.
        if (!parsed.ok())
            return error = "spawn " + a[0] + ": " + rc::joinSceneErrors(parsed.errors), false;
        std::vector<rc::Object*> roots = rc::instantiateScene(session_->engine(), parsed.scene);
        for (rc::Object* r : roots) {
            // The parent comes first and the position second, so X Y Z are measured from the new
            // parent whatever the change of parent did to the pose.
            r->setParent(parent, false);
            r->transform().setLocalPosition(at);
        }
        return true;
    }

    // set transform PATH [world] position|rotation|scale X Y Z
    bool setTransform(const ScenarioCommand& c, std::string& error) {
        const auto& a = c.args;
        const char* usage = "set transform PATH [world] position|rotation|scale X Y Z";
        // The word "world" counts only in the seven-word form. Seven words with anything else in
        // that place are compared with six and get the usage message.
        const bool world = a.size() == 7 && a[2] == "world";
        if (a.size() != (world ? 7u : 6u)) return error = std::string("usage: ") + usage, false;
        rc::Object* o = object(a[1], error);
        if (!o) return false;
        const std::string& what = a[world ? 3 : 2];
        rc::Vec3 v;
        for (int k = 0; k < 3; ++k)
            if (!realNumber(a[a.size() - 3 + k], (&v.x)[k]))
                return error = "'" + a[a.size() - 3 + k] + "' is not a number", false;
        rc::Transform& t = o->transform();
        if (what == "position")
            world ? t.setPosition(v) : t.setLocalPosition(v);
        else if (what == "rotation")
            world ? t.setEulerAngles(v) : t.setLocalEulerAngles(v);
        else if (what == "scale" && !world)
            t.setLocalScale(v);
        else if (what == "scale")
            return error = "a world scale cannot be set; set the local scale", false;
        else
            return error = "'" + what + "' is not position, rotation or scale", false;
        return true;
    }

    // A button a player could press: active, enabled, interactable, not covered.
    rc::Button* button(const std::string& path, std::string& error, bool mustReach = true) {
        rc::Object* o = object(path, error);
        if (!o) return nullptr;
        rc::Button* b = o->getComponent<rc::Button>();
        // The tests go from the missing component to the covered button, so the message names the
        // first thing in the way. The result is null whenever `error` is set.
        if (!b) return error = o->path() + " has no Button", nullptr;
        if (!o->activeInHierarchy()) return error = o->path() + " is not active", nullptr;
        if (!b->enabled()) return error = o->path() + ": its Button is disabled", nullptr;
        auto& ui = session_->engine().system<rc::UiSystem>();
        if (mustReach && !ui.canReach(*b))
            return error = o->path() + " cannot be pressed (not interactable, hidden or covered)",
                   nullptr;
        return b;
    }

    bool call(const ScenarioCommand& c, std::string& error) {
        if (!need(c, 2, "call PATH Component.method [ARG...]", error)) return false;
        rc::Object* o = object(c.args[0], error);
        if (!o) return false;
        std::string method;
        rc::Component* comp = componentField(*o, c.args[1], method, error);
        if (!comp) return false;
        // The method is looked up in the type information of the component that was found, so only
        // methods registered there can be called by name.
        const rc::MethodInfo* m = comp->typeInfo().method(method);
        if (!m) return error = comp->typeInfo().name + " has no method " + method, false;
        rc::ValueList args;
        for (size_t i = 2; i < c.args.size(); ++i)
            args.push_back(parseScenarioValue(c.args[i], c.quoted[i]));
        // The count must be checked first, because the loop below uses one index for both the
        // arguments and the parameters.
        if (args.size() != m->params.size())
            return error =
                       m->signature() + " takes " + std::to_string(m->params.size()) + " arguments",
                   false;
        // Each argument must be of its parameter's kind: a word is never quietly made a 0.
        for (size_t i = 0; i < args.size(); ++i) {
            const rc::FieldKind want = m->params[i];
            const rc::FieldKind got = args[i].kind();
            // A string parameter takes a value of any kind, and a float parameter takes an int
            // too. The reverse does not hold: 2.5 for an int parameter is refused. The object path
            // and the method name fill the first two words, so argument i is word i + 2 in the
            // message.
            const bool fits = want == rc::FieldKind::String ||
                              (want == rc::FieldKind::Float &&
                               (got == rc::FieldKind::Float || got == rc::FieldKind::Int)) ||
                              want == got;
            if (!fits)
                return error = m->signature() + ": argument " + std::to_string(i + 1) + " '" +
                               c.args[i + 2] + "' is not " +
                               (want == rc::FieldKind::Int     ? "a whole number"
                                : want == rc::FieldKind::Float ? "a number"
                                                               : "true or false"),
                       false;
        }
        m->invoke(*comp, args);
        return true;
    }

    bool set(const ScenarioCommand& c, std::string& error) {
        if (!need(c, 3, "set PATH Component.field VALUE", error)) return false;
        rc::Object* o = object(c.args[0], error);
        if (!o) return false;
        std::string field;
        rc::Component* comp = componentField(*o, c.args[1], field, error);
        if (!comp) return false;
        rc::Value val = parseScenarioValue(c.args[2], c.quoted[2]);
        // `enabled` is switched through the component itself, before the field lookup, so it works
        // on components that register no such field.
        if (field == "enabled") {
            auto b = val.as<bool>();
            if (!b) return error = "enabled is true or false", false;
            comp->setEnabled(*b);
            return true;
        }
        const rc::FieldInfo* f = comp->typeInfo().field(field);
        if (!f) return error = comp->typeInfo().name + " has no field " + field, false;
        std::string why;
        if (!f->set(*comp, val, why))
            return error = comp->typeInfo().name + "." + field + " is a " + f->type.describe() +
                           (why.empty() ? "" : ": " + why),
                   false;
        return true;
    }

    // Writes to the output and leaves the tally alone. With a path alone it tells whether the
    // object is active, otherwise it gives the field's value.
    bool print(const ScenarioCommand& c, std::string& error) {
        if (!need(c, 1, "print PATH [Component.field]", error)) return false;
        rc::Object* o = object(c.args[0], error);
        if (!o) return false;
        if (c.args.size() < 2) {
            out_ << script_.file << ":" << c.line << ": " << o->path()
                 << (o->activeInHierarchy() ? " active" : " inactive") << "\n";
            return true;
        }
        std::string field;
        rc::Component* comp = componentField(*o, c.args[1], field, error);
        if (!comp) return false;
        FieldRead r = readComponentField(*comp, field);
        if (!r.error.empty()) return error = r.error, false;
        out_ << script_.file << ":" << c.line << ": " << o->path() << " " << c.args[1] << " = "
             << r.value.toString() << "\n";
        return true;
    }

    // Returns true once the expectation could be judged, whether or not it held; check() has
    // counted the outcome by then. False means it could not be judged, and that ends the file.
    bool expect(const ScenarioCommand& c, std::string& error) {
        if (!need(c, 1, "expect WHAT ...", error)) return false;
        const std::string& what = c.args[0];
        const auto& a = c.args;
        if (what == "active" || what == "inactive") {
            if (!need(c, 2, "expect active|inactive PATH", error)) return false;
            rc::Object* o = object(a[1], error);
            if (!o) return false;
            const bool want = what == "active";
            check(o->activeInHierarchy() == want,
                  "expected " + o->path() + " " + what + ", found it " +
                      (o->activeInHierarchy() ? "active" : "inactive"));
            return true;
        }
        if (what == "field") {
            if (!need(c, 5, "expect field PATH Component.field OP VALUE", error)) return false;
            rc::Object* o = object(a[1], error);
            if (!o) return false;
            std::string field;
            rc::Component* comp = componentField(*o, a[2], field, error);
            if (!comp) return false;
            FieldRead r = readComponentField(*comp, field);
            if (!r.error.empty()) return error = r.error, false;
            return compareAndCheck(r.value, a[3], parseScenarioValue(a[4], c.quoted[4]),
                                   o->path() + " " + a[2], error);
        }
        if (what == "static") {
            if (!need(c, 4, "expect static Class.field OP VALUE", error)) return false;
            const rc::StaticField* f = session_->statics().find(a[1]);
            if (!f) return error = "no static " + a[1], false;
            return compareAndCheck(f->get(), a[2], parseScenarioValue(a[3], c.quoted[3]), a[1],
                                   error);
        }
        if (what == "save") {
            if (!need(c, 4, "expect save KEY OP VALUE", error)) return false;
            rc::Value want = parseScenarioValue(a[3], c.quoted[3]);
            rc::Value found;
            // The store is read by type, and the wanted value picks which one: a float reads the
            // key as a float, anything else as an int. A key written by `save` as a float should
            // therefore be compared with a float here.
            if (want.as<float>())
                found = session_->store().getFloat(a[1]);
            else
                found = session_->store().getInt(a[1]);
            return compareAndCheck(found, a[2], want, "save \"" + a[1] + "\"", error);
        }
        if (what == "text") {
            if (!need(c, 3, "expect text PATH \"TEXT\"", error)) return false;
            rc::Object* o = object(a[1], error);
            if (!o) return false;
            rc::Component* text = componentByName(*o, "Text");
            if (!text) return error = o->path() + " has no Text", false;
            FieldRead r = readComponentField(*text, "text");
            if (!r.error.empty()) return error = r.error, false;
            const std::string* s = r.value.as<std::string>();
            // Compares with the raw word and not a parsed value, so a text of "10" is matched as
            // characters. If the field holds no string, the expectation fails but the file goes
            // on.
            check(s && *s == a[2], "expected " + o->path() + " to read \"" + a[2] + "\", found " +
                                       r.value.toString());
            return true;
        }
        if (what == "scene") {
            if (!need(c, 2, "expect scene NAME", error)) return false;
            const std::string found = session_->sceneName();
            check(found == a[1], "expected scene \"" + a[1] + "\", found \"" + found + "\"");
            return true;
        }
        if (what == "event" || (what == "no" && a.size() >= 2 && a[1] == "event")) {
            // expect event "Name" [p=v ...]  /  expect no event "Name" [p=v ...]
            const bool wanted = what == "event";
            // Index of the event's name: 1 after "event", 2 after "no event". Parameters start
            // right behind it.
            const size_t first = wanted ? 1 : 2;
            if (a.size() <= first)
                return error = "usage: expect [no] event \"Name\" [param=value ...]", false;
            const std::string& name = a[first];
            auto& analytics = session_->engine().system<rc::Analytics>();
            std::vector<std::pair<std::string, int>> params;
            for (size_t i = first + 1; i < a.size(); ++i) {
                const auto eq = a[i].find('=');
                if (eq == std::string::npos) return error = "write param=value, not " + a[i], false;
                // "level=3" becomes the pair "level" and 3. The split is at the first equals sign,
                // and values are compared as ints.
                params.emplace_back(a[i].substr(0, eq), std::atoi(a[i].c_str() + eq + 1));
            }
            bool seen = false;
            for (const auto& e : analytics.events()) {
                if (e.name != name) continue;
                // With no parameters given this stays true, so the name alone is enough. Otherwise
                // one single event must match all of them: level=3 in one event and stars=2 in
                // another do not add up to a match.
                bool all = true;
                for (auto& [k, val] : params) all = all && e.param(k) == val;
                if (all) seen = true;
            }
            std::string found;
            // Lists the names of all recorded events, not just those that matched, so a failure
            // shows what the game sent instead.
            for (const auto& e : analytics.events()) found += (found.empty() ? "" : ", ") + e.name;
            check(seen == wanted,
                  std::string(wanted ? "expected" : "expected no") + " event \"" + name + "\"" +
                      (params.empty() ? "" : " with those parameters") + ", found [" + found + "]");
            return true;
        }
        if (what == "count") {
            if (!need(c, 4, "expect count tag:X|name:X OP N", error)) return false;
            const bool byTag = a[1].starts_with("tag:");
            if (!byTag && !a[1].starts_with("name:"))
                return error = "expect count takes tag:X or name:X, not " + a[1], false;
            // Cuts off "tag:" (4 characters) or "name:" (5), so "tag:Car" leaves "Car". If no
            // active object matches, 0 is compared like any other count and is not an error.
            const std::string key = a[1].substr(byTag ? 4 : 5);
            const int n = static_cast<int>(activeWith(session_->engine(), byTag, key).size());
            return compareAndCheck(rc::Value(n), a[2], parseScenarioValue(a[3], c.quoted[3]),
                                   "the count of active " + a[1], error);
        }
        if (what == "transform") return expectTransform(c, error);
        if (what == "calls") {
            if (!need(c, 4, "expect calls Component.method OP N", error)) return false;
            const auto dot = a[1].find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == a[1].size())
                return error = "write Component.method, not " + a[1], false;
            const std::string type = a[1].substr(0, dot), method = a[1].substr(dot + 1);
            // There is no object to ask here, so class and method are checked against the
            // registry. A misspelt name ends the file instead of being compared as a number of
            // runs.
            const rc::TypeInfo* info = componentRegistry().find(type);
            if (!info) return error = "no component class " + type, false;
            if (!info->method(method))
                return error = type + " has no method " + method + " that runs by name", false;
            const long n = session_->engine().methodCalls(type, method);
            return compareAndCheck(rc::Value(static_cast<int>(n)), a[2],
                                   parseScenarioValue(a[3], c.quoted[3]), "the runs of " + a[1],
                                   error);
        }
        if (what == "timescale") {
            if (!need(c, 3, "expect timescale OP VALUE", error)) return false;
            return compareAndCheck(rc::Value(session_->engine().time().timeScale()), a[1],
                                   parseScenarioValue(a[2], c.quoted[2]), "the time scale", error);
        }
        error = "unknown expectation '" + what + "'";
        return false;
    }

    // expect transform PATH [world] position|rotation|scale x|y|z OP V
    bool expectTransform(const ScenarioCommand& c, std::string& error) {
        const auto& a = c.args;
        const bool world = a.size() == 7 && a[2] == "world";
        if (a.size() != (world ? 7u : 6u))
            return error =
                       "usage: expect transform PATH [world] position|rotation|scale x|y|z OP V",
                   false;
        rc::Object* o = object(a[1], error);
        if (!o) return false;
        const std::string& what = a[world ? 3 : 2];
        const std::string& axis = a[world ? 4 : 3];
        const rc::Transform& t = o->transform();
        rc::Vec3 v;
        // The world form can read a scale, though `set transform` cannot write one.
        if (what == "position")
            v = world ? t.position() : t.localPosition();
        else if (what == "rotation")
            v = world ? t.eulerAngles() : t.localEulerAngles();
        else if (what == "scale")
            v = world ? t.lossyScale() : t.localScale();
        else
            return error = "'" + what + "' is not position, rotation or scale", false;
        float x = 0;
        if (axis == "x")
            x = v.x;
        else if (axis == "y")
            x = v.y;
        else if (axis == "z")
            x = v.z;
        else
            return error = "axis '" + axis + "' is not x, y or z", false;
        // Position of the operator, one further along when "world" is present; the wanted value is
        // the word after it.
        const size_t op = world ? 5 : 4;
        return compareAndCheck(rc::Value(x), a[op], parseScenarioValue(a[op + 1], c.quoted[op + 1]),
                               o->path() + (world ? " world " : " ") + what + " " + axis, error);
    }

    bool compareAndCheck(const rc::Value& found, const std::string& op, const rc::Value& want,
                         const std::string& what, std::string& error) {
        std::string why;
        const bool ok = compareValues(found, op, want, why);
        // A filled `why` means the two values could not be compared at all, which is a mistake in
        // the script and ends the file. A plain false is an ordinary failed expectation and goes
        // to check().
        if (!why.empty()) return error = why, false;
        check(ok, "expected " + what + " " + op + " " + want.toString() + ", found " +
                      found.toString());
        return true;
    }

    const ScenarioScript& script_;
    std::string savePath_;
    std::ostream& out_;
    const std::vector<rc::SceneEntry>& scenes_;
    std::unique_ptr<Session> session_;
    // Set before each command runs, and null until then; fail() takes its line number from it.
    const ScenarioCommand* current_ = nullptr;
    ScenarioTally tally_;
    int fps_ = 60;
};

// Looks through the whole script, so the command has the same effect wherever it stands.
bool keepsSave(const ScenarioScript& s) {
    for (auto& c : s.commands)
        if (c.verb == "keep" && !c.args.empty() && c.args[0] == "save") return true;
    return false;
}

}  // namespace

ScenarioTally runScenario(const ScenarioScript& script, const std::string& savePath,
                          std::ostream& out, const std::vector<rc::SceneEntry>& scenes) {
    return Runner(script, savePath, out, scenes).run();
}

int runScenarioFiles(const std::vector<std::string>& files, std::ostream& out,
                     const std::vector<rc::SceneEntry>& scenes) {
    namespace fs = std::filesystem;
    std::error_code tmpError;
    const fs::path tmp = fs::temp_directory_path(tmpError);
    if (tmpError) {
        const char* named = std::getenv("TMPDIR");
        out << "roadcrew: cannot make a temporary folder for the saves: TMPDIR "
            << (named ? "'" + std::string(named) + "'" : std::string("(unset)"))
            << " is not a folder (" << tmpError.message() << ")\n";
        return 2;
    }
    std::string dirTemplate = (tmp / "roadcrew-scenario-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and afterwards
    // the string holds the real path. The new name is unique, so two runs at the same time do not
    // share saves.
    if (!mkdtemp(dirTemplate.data())) {
        out << "roadcrew: cannot make a temporary folder for the saves in '" << tmp.string()
            << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    const fs::path dir = dirTemplate;
    ScenarioTally total;
    int saveNumber = 0;
    fs::path save;
    for (const std::string& file : files) {
        ScenarioParse parsed = readScenarioFile(file);
        if (!parsed.error.empty()) {
            // A file that cannot be read or parsed counts as one failure, and the next file still
            // runs. `save` is left alone, so a later file that keeps the save gets that of the
            // last file that ran.
            out << parsed.error << "\n";
            ++total.failed;
            continue;
        }
        // Take files A, B and C where B alone keeps the save: A gets save-1.db, B goes on with
        // save-1.db and C starts on save-2.db. A first file that asks to keep the save has none to
        // keep and gets a new one.
        if (save.empty() || !keepsSave(parsed.script))
            save = dir / ("save-" + std::to_string(++saveNumber) + ".db");
        ScenarioTally t = runScenario(parsed.script, save.string(), out, scenes);
        total.passed += t.passed;
        total.failed += t.failed;
    }
    std::error_code ec;
    // Passing an error code means a folder that cannot be removed neither throws nor changes the
    // result.
    fs::remove_all(dir, ec);
    out << total.passed << " passed, " << total.failed << " failed\n";
    // The status is 0 when nothing failed and 1 when something did; the early returns above give 2
    // when no scenario could be started.
    return total.failed == 0 ? 0 : 1;
}

}  // namespace app
