#pragma once
// The engine context: the running scene's objects, time, the scheduler and the systems
// (physics, UI, audio, store …) that higher platform layers add. Passed explicitly; there
// is no global engine.
//
// Frame order (frame()):
//   1. pending start()s
//   2. physics: 0..n fixed steps of 0.02 scaled s (fixedUpdate, then each system's
//      fixedStep, which steps the world and sends enter/stay/exit)
//   3. update() of every active and enabled component, then each system's update
//   4. delayed calls and timed routines that came due
//   5. lateUpdate(), then each system's lateUpdate
//   6. destruction of objects destroyed this frame
//   7. each system's endFrame (store flush); the client renders after frame() returns.
// Creation, activation and destruction during any phase are safe: the update lists are
// walked by index over what they held when the phase began, and removals leave holes
// that are closed after the phase.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/moved_objects.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace rc {

namespace detail {
/// A small number per system class, handed out on first use; it indexes an engine's systems.
size_t nextSystemSlot();
template <class T>
size_t systemSlot() {
    static const size_t slot = nextSystemSlot();
    return slot;
}
}  // namespace detail

/// A part of the platform that joins the frame loop (physics, UI, audio, tweens, store).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void update(float /*dt*/) {}
    virtual void lateUpdate(float /*dt*/) {}
    virtual void endFrame() {}
    /// The running scene is about to be discarded.
    virtual void sceneUnloading() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Objects.
    /// Creates an active object; its lifecycle runs as components are added.
    Object& createObject(std::string name, Object* parent = nullptr);
    /// Creates an object whose lifecycle waits for wake() (scene building).
    Object& createDormant(std::string name, Object* parent = nullptr);
    /// Ends the dormancy of a subtree built with createDormant: awake and onEnable run for
    /// everything active in the hierarchy, parents first.
    void wake(Object& root);
    /// A copy of a subtree, placed at a world pose. References inside the subtree point at
    /// the copies. The copy's lifecycle runs at once.
    Object& instantiate(const Object& original, Object* parent, Vec3 position, Quat rotation);
    Object& instantiate(const Object& original, Object* parent = nullptr);
    /// Destroys an object and its subtree at the end of the frame (phase 6).
    void destroy(Object& object);
    void destroy(Component& component);
    /// Destroys every object now (scene change and shutdown): onDisable and onDestroy run at
    /// once; called during a frame, the memory goes at the frame's end, so the calling
    /// script may finish its hook.
    void clearScene();

    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }

    // Search (active objects only).
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    /// Every active object with the tag, from an index kept per tag.
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
    /// An object by hierarchy path "/Root/Child" (active or not), or nullptr.
    Object* findPath(std::string_view path) const;

    // Time, scheduling, randomness.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }

    // Systems.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        const size_t slot = detail::systemSlot<T>();
        if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
        systemBySlot_[slot] = s.get();
        systems_.push_back(std::move(s));
        systemSlots_.push_back(slot);
        return ref;
    }
    /// The system of exactly that class, or nullptr. Scripts ask for systems every frame,
    /// so this is an index, not a search.
    template <class T>
    T* findSystem() const {
        const size_t slot = detail::systemSlot<T>();
        return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
    }
    /// The system of that type; the program must have added it.
    template <class T>
    T& system() const {
        T* s = findSystem<T>();
        if (!s) missingSystem(typeid(T).name());
        return *s;
    }

    /// Runs one frame of `realSeconds` real time.
    void frame(double realSeconds);

    // Methods run by name (buttons, delayed calls, messages, tools), counted per class and
    // method since the scene was last cleared: how a test sees that a mission reported
    // its success once.
    void countMethodCall(const TypeInfo& type, const std::string& method);
    /// Runs of `method` on components of class `typeName` or a class derived from it.
    long methodCalls(std::string_view typeName, std::string_view method) const;

    // Counts, for tests and benchmarks.
    size_t updateListSize() const;
    size_t objectCount() const { return objectCount_; }
    /// Changes whenever an object or a component is made or destroyed or an object moves
    /// under another parent, so tools may keep what they looked up until it changes.
    uint64_t structureVersion() const { return structureVersion_; }
    /// Changes whenever an object is renamed: what a name or a path found may be kept
    /// while this and the structure stand.
    uint64_t nameVersion() const { return nameVersion_; }
    /// Changes whenever a component goes live or dead or is destroyed (and with every change
    /// of structure), so whether components take part may be kept until it changes.
    uint64_t liveVersion() const { return liveVersion_ + structureVersion_; }
    /// A number no other engine of this process had: an engine made where a freed one stood
    /// is told apart from it, so what was kept for the old one is never taken for its own.
    uint64_t serial() const { return serial_; }
    /// The objects whose local pose changed since the physics last looked (off until the
    /// physics turns it on).
    MovedObjects& movedObjects() { return moved_; }

private:
    friend class Object;
    friend class Component;

    struct UpdateList {
        std::vector<Component*> items;
        bool holes = false;
    };
    void listAdd(UpdateList& list, Component& c, int Component::*slot);
    void listRemove(UpdateList& list, Component& c, int Component::*slot);
    void listCompact(UpdateList& list, int Component::*slot);
    void joinLists(Component& c);
    void leaveLists(Component& c);
    /// onDisable and onDestroy through the subtree, children first; `unindex` takes each
    /// object out of the name and tag index (clearScene empties the index whole instead).
    void teardownTree(Object& obj, bool unindex);
    void flushDestroyed();

    [[noreturn]] static void missingSystem(const char* name);
    Object& makeObject(std::string name, Object* parent, bool dormant);
    void adopt(std::shared_ptr<Object> obj, Object* parent);
    std::shared_ptr<Object> detach(Object& obj);
    void refreshActive(Object& obj, bool parentActive);
    void componentAdded(Component& c);
    void makeLive(Component& c);
    void makeDead(Component& c);
    void wakeComponent(Component& c);
    void markDestroyed(Object& obj);
    void markDestroyed(Component& c);
    void teardown(Object& obj);
    void teardown(Component& c);
    void indexName(Object& obj, bool add);
    void indexTag(Object& obj, bool add);
    void runStarts();
    template <void (Component::*Hook)()>
    void runList(UpdateList& list, int Component::*slot);
    std::shared_ptr<Object> cloneTree(const Object& src, Object* parent,
                                      std::unordered_map<const Object*, Object*>& objects,
                                      std::unordered_map<const Component*, Component*>& comps);

    Time time_;
    Scheduler scheduler_;
    Random random_;
    MovedObjects moved_;  // before the objects: outlives them
    std::vector<std::shared_ptr<Object>> roots_;
    /// Hashes any string type, so a search by string_view makes no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex =
        std::unordered_map<std::string, std::vector<Object*>, NameHash, std::equal_to<>>;
    ObjectIndex byName_;
    ObjectIndex byTag_;
    // What teardownTree walks, each object's children and components as they stood when
    // its teardown began, on one stack for the whole walk instead of a copy per object.
    std::vector<std::shared_ptr<Object>> teardownKids_;
    std::vector<std::shared_ptr<Component>> teardownComps_;
    std::vector<std::weak_ptr<Component>> pendingStarts_;
    UpdateList updates_, lateUpdates_, fixedUpdates_;
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<size_t> systemSlots_;                 // the slot of each of systems_
    std::vector<EngineSystem*> systemBySlot_;         // by detail::systemSlot<T>()
    std::vector<std::shared_ptr<Object>> graveyard_;  // cleared mid-frame, freed at its end
    size_t objectCount_ = 0;
    const uint64_t serial_;
    uint64_t structureVersion_ = 0;
    uint64_t nameVersion_ = 0;
    uint64_t liveVersion_ = 0;  // goes up as components go live or dead
    std::map<std::pair<const TypeInfo*, std::string>, long> methodCalls_;
    bool clearing_ = false;
    bool inFrame_ = false;
};

}  // namespace rc
