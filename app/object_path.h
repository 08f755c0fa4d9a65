#pragma once
// Naming objects of the running scene the way scenario files and the autopilot do:
//
//   /Canvas/Objective/OK                 a hierarchy path (active or not)
//   UIScript                             the object carrying the one UIScript of the scene
//   UIScript.dia_success                 the object a component's reference field points at
//   MissionSelection.Buttons[3]          an entry of a list of references
//   tag:Player                           the one active object with that tag
//   tag:Cube#3                           the fourth active one, in hierarchy order
//   name:Mud  name:Mud#0                 the same by object name
//   level:9                              the level root of level index 9 (under LevelsParent)
//   button:Main_Menu.Play                the one active button whose click calls that method
//   button:MissionSelection.LevelSelected(3)   ... with that argument
//
// Any of these may be followed by /NAME (the child of that name), /#K (child K) or
// //Component (the object carrying the one such component in the subtree, itself
// included; //Component.field follows its reference). A /NAME step that names no child but a
// component class below reads as //NAME: level:9/Manager.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace app {

struct PathResult {
    rc::Object* object = nullptr;
    std::string error;  ///< why nothing was found
};

PathResult resolveObjectPath(const rc::Engine& engine, std::string_view path);

/// Resolves paths as resolveObjectPath does, but keeps what the scene-wide searches for a
/// component class found until objects or components come or go (engine's
/// structureVersion), so a caller asking every frame does not walk the whole scene.
class ObjectPathResolver {
public:
    PathResult resolve(const rc::Engine& engine, std::string_view path);

    /// The single component of that class in the scene, active or not (error otherwise).
    rc::Component* onlyComponent(const rc::Engine& engine, std::string_view typeName,
                                 std::string& error);

    /// The object at a hierarchy path ("/A/B"), as the engine's findPath finds it. What was
    /// found is kept until objects or components come or go or an object is renamed;
    /// nothing found is not kept.
    rc::Object* atPath(const rc::Engine& engine, std::string_view path);

    /// The objects carrying a component whose class has an onClick field, in hierarchy
    /// order, active or not.
    const std::vector<rc::Object*>& clickable(const rc::Engine& engine);
    /// True when a component of `o` calls type.method on click (with those arguments when
    /// `args` is not empty, written as "a,b").
    bool callsOnClick(const rc::Object& o, std::string_view type, std::string_view method,
                      std::string_view args);

private:
    struct Found {
        rc::Component* component = nullptr;
        std::string error;
    };
    /// Forgets what was found once objects or components came or went.
    void refresh(const rc::Engine& engine);
    /// The onClick field of a component class, or nullptr; looked up once per class.
    const rc::FieldInfo* onClickField(const rc::TypeInfo& type);

    const rc::Engine* engine_ = nullptr;
    uint64_t seenVersion_ = 0;
    uint64_t seenNames_ = 0;  ///< the engine's nameVersion then: a renamed object moves paths
    std::map<std::string, Found, std::less<>> byType_;
    std::map<std::string, rc::Object*, std::less<>> atPath_;
    std::optional<std::vector<rc::Object*>> clickable_;
    std::unordered_map<const rc::TypeInfo*, const rc::FieldInfo*> onClick_;
};

/// The active objects with that tag (byTag) or name, in hierarchy order.
std::vector<rc::Object*> activeWith(const rc::Engine& engine, bool byTag, std::string_view key);

/// The component of an object by class name (its own or a base class's), or nullptr.
rc::Component* componentByName(const rc::Object& object, std::string_view typeName);

struct FieldRead {
    rc::Value value;
    std::string error;
};

/// Reads `field`, `field[i]` or `enabled` of a component.
FieldRead readComponentField(const rc::Component& component, std::string_view field);

/// Parses a scenario value: 3, -0.5, true, null, or a quoted string (quoted = true).
rc::Value parseScenarioValue(const std::string& word, bool quoted);

/// Compares with ==, !=, <, <=, >, >= or ~ (numbers within 1e-5). Error when OP or the
/// kinds cannot be compared.
bool compareValues(const rc::Value& found, std::string_view op, const rc::Value& expected,
                   std::string& error);

}  // namespace app
