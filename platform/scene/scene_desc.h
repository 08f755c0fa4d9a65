#pragma once
// The description of a scene between its files and the engine: plain data that a worker
// thread can build and check while the running scene plays on. Field values are already
// converted to their field's type; references are kept as text until the whole tree is
// known, then resolved to node and component indices (forward references are fine).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/value.h"

namespace rc {

/// Where a piece of scene text came from: an index into SceneDesc::files, 1-based line and
/// column.
struct SourceLoc {
    uint32_t file = 0;
    int line = 0;
    int column = 0;
};

/// A reference as written: "/Abs/Path", "#anchor", "./rel", "../up", "." (empty: none).
struct RefDesc {
    std::string target;
    std::string component;  ///< type name to pick on the target object; may be empty
    SourceLoc loc;
    int scope = 0;  ///< anchor scope the text was written in (prefab instances have their own)
    // Filled by resolution.
    int node = -1;
    int componentIndex = -1;  ///< index into the node's components; -1 means the object
};

struct BindingArg {
    std::string text;
    SourceLoc loc;
};

/// `{target, component, method, args}`: a method call wired by the scene.
struct BindingDesc {
    RefDesc target;
    std::string method;
    std::vector<BindingArg> args;
    SourceLoc loc;
    ValueList values;  ///< args converted to the method's parameter kinds by resolution
};

struct FieldDesc {
    const FieldInfo* info = nullptr;
    SourceLoc loc;
    Value plain;                        ///< the value of a non-reference field
    std::vector<RefDesc> refs;          ///< object/component reference(s); one unless a list
    std::vector<BindingDesc> bindings;  ///< binding(s); one unless a list
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    SourceLoc loc;
    std::vector<FieldDesc> fields;

    FieldDesc* findField(const FieldInfo* info);
};

struct AnchorDesc {
    std::string name;
    int scope = 0;
    SourceLoc loc;
};

struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  ///< Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<AnchorDesc> anchors;
    SourceLoc loc;
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;  ///< while the tree is built; empty once flattened
    // Filled when flattened.
    std::string path;
    int parent = -1;
    std::vector<int> kids;
};

/// A parsed and checked scene, ready to instantiate.
struct SceneDesc {
    std::string name;
    std::vector<std::string> files;  ///< SourceLoc::file indexes this
    std::vector<NodeDesc> nodes;     ///< flattened, parents before children
    std::vector<int> roots;
    std::vector<int> scopeParents;  ///< anchor scopes; 0 is the scene's own, parent -1
};

}  // namespace rc
