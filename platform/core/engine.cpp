#include "platform/core/engine.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/core/assert.h"
#include "platform/core/log.h"

// Invariants:
//  - Component::live_ is true exactly between its onEnable and its onDisable.
//  - A component is in an update list only while live and started; the lists are walked
//    by index over their length at the start of the phase, and removals leave nullptr
//    holes that listCompact closes once the phase is over.
//  - An object marked destroyed gets no more updates, routines or reports; its onDisable
//    and onDestroy hooks run in phase 6, children first, and then it is freed.

namespace rc {

namespace {
uint64_t nextEngineSerial() {
    static std::atomic<uint64_t> made{0};
    return ++made;
}
}  // namespace

Engine::Engine() : scheduler_(time_), serial_(nextEngineSerial()) {}

Engine::~Engine() {
    clearScene();
    while (!systems_.empty()) {  // newest first
        systems_.pop_back();
        systemBySlot_[systemSlots_.back()] = nullptr;
        systemSlots_.pop_back();
    }
}

void Engine::missingSystem(const char* name) {
    log(LogLevel::Error, "",
        fmt::format("the engine has no system {}; the program must add it", name));
    std::abort();
}

size_t detail::nextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// ---- objects ---------------------------------------------------------------------------

Object& Engine::makeObject(std::string name, Object* parent, bool dormant) {
    auto obj = std::make_shared<Object>(*this, std::move(name));
    obj->dormant_ = dormant;
    Object& ref = *obj;
    indexName(ref, true);
    indexTag(ref, true);
    ++objectCount_;
    ++structureVersion_;
    adopt(std::move(obj), parent);
    return ref;
}

Object& Engine::createObject(std::string name, Object* parent) {
    Object& obj = makeObject(std::move(name), parent, false);
    refreshActive(obj, parent ? parent->activeInHierarchy() : true);
    return obj;
}

Object& Engine::createDormant(std::string name, Object* parent) {
    return makeObject(std::move(name), parent, true);
}

void Engine::wake(Object& root) {
    auto clear = [](auto& self, Object& o) -> void {
        o.dormant_ = false;
        for (auto& c : o.children_) self(self, *c);
    };
    clear(clear, root);
    refreshActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

void Engine::adopt(std::shared_ptr<Object> obj, Object* parent) {
    ++structureVersion_;  // a new chain of parents: what was found up it may differ
    obj->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
}

std::shared_ptr<Object> Engine::detach(Object& obj) {
    auto& list = obj.parent_ ? obj.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &obj; });
    std::shared_ptr<Object> self;
    if (it != list.end()) {
        self = std::move(*it);
        list.erase(it);
    }
    obj.parent_ = nullptr;
    return self;
}

void Engine::refreshActive(Object& obj, bool parentActive) {
    // Two passes, as engines of this kind do: first the whole subtree takes its new state,
    // then the hooks run parents first. So an awake sees its siblings already active (find
    // by name works on them) even though their own awake comes later.
    std::vector<std::shared_ptr<Object>> changed;
    auto mark = [&](auto& self, Object& o, bool above) -> void {
        const bool now = above && o.activeSelf_ && !o.dormant_ && !o.destroyed_;
        if (now == o.activeInHierarchy_) return;
        o.activeInHierarchy_ = now;
        changed.push_back(o.shared_from_this());
        for (auto& k : o.children_) self(self, *k, now);
    };
    mark(mark, obj, parentActive);
    for (auto& o : changed) {
        const bool on = o->activeInHierarchy_;
        // Copies: a hook may add or remove components.
        auto comps = o->components_;
        for (auto& c : comps) {
            if (o->activeInHierarchy_ != on) break;  // a hook switched it back
            if (c->destroyed_ || c->object_ != o.get()) continue;
            if (on) {
                wakeComponent(*c);
                if (c->enabled_ && !c->live_ && o->activeInHierarchy_) makeLive(*c);
            } else {
                if (c->live_) makeDead(*c);
                if (c->routineCount_ > 0) scheduler_.stopAll(*c);
            }
        }
    }
}

void Engine::componentAdded(Component& c) {
    ++structureVersion_;
    Object& obj = *c.object_;
    if (!obj.activeInHierarchy_) return;
    wakeComponent(c);
    if (c.enabled_ && !c.live_ && obj.activeInHierarchy_ && !c.destroyed_) makeLive(c);
}

void Engine::wakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.awake();
}

void Engine::makeLive(Component& c) {
    if (c.live_ || c.destroyed_) return;
    RC_ASSERT(c.object_ && c.object_->activeInHierarchy_,
              "a component goes live only on an object active in the hierarchy");
    c.live_ = true;
    ++liveVersion_;
    if (!c.started_) {
        if (!c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(c.weak_from_this());
        }
    } else {
        joinLists(c);
    }
    c.onEnable();
}

void Engine::makeDead(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    ++liveVersion_;
    leaveLists(c);
    c.onDisable();
}

void Engine::joinLists(Component& c) {
    RC_ASSERT(c.live_ && c.started_ && !c.destroyed_,
              "only a live, started component joins the update lists");
    const TypeInfo& t = c.typeInfo();
    if (t.hasUpdate) listAdd(updates_, c, &Component::updateSlot_);
    if (t.hasLateUpdate) listAdd(lateUpdates_, c, &Component::lateSlot_);
    if (t.hasFixedUpdate) listAdd(fixedUpdates_, c, &Component::fixedSlot_);
}

void Engine::leaveLists(Component& c) {
    listRemove(updates_, c, &Component::updateSlot_);
    listRemove(lateUpdates_, c, &Component::lateSlot_);
    listRemove(fixedUpdates_, c, &Component::fixedSlot_);
}

void Engine::listAdd(UpdateList& list, Component& c, int Component::*slot) {
    if (c.*slot >= 0) return;
    c.*slot = static_cast<int>(list.items.size());
    list.items.push_back(&c);
}

void Engine::listRemove(UpdateList& list, Component& c, int Component::*slot) {
    if (c.*slot < 0) return;
    RC_ASSERT(static_cast<size_t>(c.*slot) < list.items.size() &&
                  list.items[static_cast<size_t>(c.*slot)] == &c,
              "a component's update slot holds that component");
    list.items[static_cast<size_t>(c.*slot)] = nullptr;
    c.*slot = -1;
    list.holes = true;
}

void Engine::listCompact(UpdateList& list, int Component::*slot) {
    if (!list.holes) return;
    std::erase(list.items, nullptr);
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->*slot = static_cast<int>(i);
    list.holes = false;
}

size_t Engine::updateListSize() const {
    return static_cast<size_t>(
        std::count_if(updates_.items.begin(), updates_.items.end(), [](auto* c) { return c; }));
}

// ---- destruction -----------------------------------------------------------------------

void Engine::destroy(Object& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
    destroyQueue_.push_back(object.weak_from_this());
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    markDestroyed(component);
    componentDestroyQueue_.push_back(component.weak_from_this());
}

void Engine::markDestroyed(Object& obj) {
    obj.destroyed_ = true;
    ++structureVersion_;
    for (auto& c : obj.components_) markDestroyed(*c);
    for (auto& k : obj.children_) markDestroyed(*k);
}

void Engine::markDestroyed(Component& c) {
    c.destroyed_ = true;
    ++structureVersion_;
    leaveLists(c);
    if (c.routineCount_ > 0) scheduler_.stopAll(c);
}

void Engine::teardown(Component& c) {
    if (c.live_) {
        c.live_ = false;
        ++liveVersion_;
        c.onDisable();
    }
    // As in engines of this kind, only a component that has awoken hears onDestroy.
    if (c.awoken_) c.onDestroy();
}

void Engine::teardownTree(Object& obj, bool unindex) {
    // The children, then the components, as they stand now: hooks may add or take some
    // away meanwhile. Each call leaves both stacks as it found them.
    const size_t kidsFrom = teardownKids_.size();
    teardownKids_.insert(teardownKids_.end(), obj.children_.begin(), obj.children_.end());
    const size_t kidsTo = teardownKids_.size();
    for (size_t i = kidsFrom; i < kidsTo; ++i) teardownTree(*teardownKids_[i], unindex);
    const size_t compsFrom = teardownComps_.size();
    teardownComps_.insert(teardownComps_.end(), obj.components_.begin(), obj.components_.end());
    const size_t compsTo = teardownComps_.size();
    for (size_t i = compsFrom; i < compsTo; ++i) teardown(*teardownComps_[i]);
    // Let go in the order the copies used to: the components, then the children.
    teardownComps_.resize(compsFrom);
    teardownKids_.resize(kidsFrom);
    obj.activeInHierarchy_ = false;
    if (unindex) {
        indexName(obj, false);
        indexTag(obj, false);
    }
    RC_ASSERT(objectCount_ > 0, "an object torn down was counted when it was made");
    --objectCount_;
}

void Engine::flushDestroyed() {
    // Hooks may destroy more; take rounds until nothing is left (bounded for safety).
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
         ++round) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c || !c->object_ || c->object_->destroyed_) continue;  // goes with its object
            teardown(*c);
            auto& list = c->object_->components_;
            std::erase(c->object_->hearers_, c.get());
            std::erase(list, c);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : objs) {
            auto o = w.lock();
            if (!o) continue;
            if (o->parent_ && o->parent_->destroyed_) continue;  // its ancestor takes it down
            teardownTree(*o, true);
            detach(*o);
        }
    }
}

void Engine::countMethodCall(const TypeInfo& type, const std::string& method) {
    ++methodCalls_[{&type, method}];
}

long Engine::methodCalls(std::string_view typeName, std::string_view method) const {
    long n = 0;
    for (const auto& [key, count] : methodCalls_) {
        if (key.second != method) continue;
        for (const TypeInfo* t = key.first; t; t = t->base)
            if (t->name == typeName) {
                n += count;
                break;
            }
    }
    return n;
}

void Engine::clearScene() {
    if (clearing_) return;
    clearing_ = true;
    methodCalls_.clear();
    time_.resetFixedPhase();
    for (auto& s : systems_) s->sceneUnloading();
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& r : roots) markDestroyed(*r);
    // The index is emptied below as a whole: taking each object out of its name's and
    // tag's list, most of them as long as the scene, made a scene change quadratic. Find
    // passes over destroyed objects meanwhile.
    for (auto& r : roots) teardownTree(*r, false);
    // Called from a hook, the caller's own object must outlive the call: free at frame end.
    if (inFrame_) graveyard_.insert(graveyard_.end(), roots.begin(), roots.end());
    byName_.clear();
    byTag_.clear();
    pendingStarts_.clear();
    updates_ = {};
    lateUpdates_ = {};
    fixedUpdates_ = {};
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    scheduler_.clear();
    objectCount_ = 0;
    ++structureVersion_;
    clearing_ = false;
}

// ---- instantiate -----------------------------------------------------------------------

std::shared_ptr<Object> Engine::cloneTree(const Object& src, Object* parent,
                                          std::unordered_map<const Object*, Object*>& objects,
                                          std::unordered_map<const Component*, Component*>& comps) {
    auto obj = std::make_shared<Object>(*this, src.name_);
    obj->tag_ = src.tag_;
    obj->activeSelf_ = src.activeSelf_;
    obj->dormant_ = true;
    obj->transform_.localPosition_ = src.transform_.localPosition_;
    obj->transform_.localRotation_ = src.transform_.localRotation_;
    obj->transform_.eulerHint_ = src.transform_.eulerHint_;
    obj->transform_.hasEulerHint_ = src.transform_.hasEulerHint_;
    obj->transform_.localScale_ = src.transform_.localScale_;
    obj->transform_.touch();  // the pose was written past the setters
    obj->parent_ = parent;
    indexName(*obj, true);
    indexTag(*obj, true);
    ++objectCount_;
    ++structureVersion_;
    objects[&src] = obj.get();
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        auto copy = c->typeInfo().clone(*c);
        copy->object_ = obj.get();
        comps[c.get()] = copy.get();
        if (copy->typeInfo().hasContactHooks) obj->hearers_.push_back(copy.get());
        obj->components_.push_back(std::move(copy));
    }
    for (auto& k : src.children_) {
        if (k->destroyed_) continue;
        obj->children_.push_back(cloneTree(*k, obj.get(), objects, comps));
    }
    return obj;
}

namespace {
void remapValue(Value& v, const std::unordered_map<const Object*, Object*>& objects,
                const std::unordered_map<const Component*, Component*>& comps) {
    if (auto o = std::get_if<Ref<Object>>(&v.data)) {
        if (auto it = objects.find(o->get()); it != objects.end()) *o = it->second->ref();
    } else if (auto c = std::get_if<Ref<Component>>(&v.data)) {
        if (auto it = comps.find(c->get()); it != comps.end()) *c = it->second->ref();
    } else if (auto b = std::get_if<Binding>(&v.data)) {
        if (auto it = comps.find(b->target.get()); it != comps.end()) b->target = it->second->ref();
    } else if (auto l = std::get_if<ValueList>(&v.data)) {
        for (auto& e : *l) remapValue(e, objects, comps);
    }
}
}  // namespace

Object& Engine::instantiate(const Object& original, Object* parent, Vec3 position, Quat rotation) {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> comps;
    auto copy = cloneTree(original, nullptr, objects, comps);
    // References into the original subtree now point at the copies.
    for (auto& [src, dst] : comps) {
        for (const FieldInfo& f : dst->typeInfo().fields) {
            if (!f.type.isReference()) continue;
            Value v = f.get(*dst);
            remapValue(v, objects, comps);
            std::string error;
            f.set(*dst, v, error);
        }
    }
    Object& ref = *copy;
    adopt(std::move(copy), parent);
    ref.transform_.setPosition(position);
    ref.transform_.setRotation(rotation);
    wake(ref);
    return ref;
}

Object& Engine::instantiate(const Object& original, Object* parent) {
    return instantiate(original, parent, original.transform().position(),
                       original.transform().rotation());
}

// ---- search ----------------------------------------------------------------------------

void Engine::indexName(Object& obj, bool add) {
    auto& list = byName_[obj.name_];
    if (add)
        list.push_back(&obj);
    else
        std::erase(list, &obj);
}

void Engine::indexTag(Object& obj, bool add) {
    auto& list = byTag_[obj.tag_];
    if (add) {
        list.push_back(&obj);
        return;
    }
    // Nearly every object is "Untagged" and one taken out is most often among the newest
    // (a scene object given its tag as it is made), so look from the back.
    auto it = std::find(list.rbegin(), list.rend(), &obj);
    if (it != list.rend()) list.erase(std::next(it).base());
}

Object* Engine::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) return o;
    return nullptr;
}

Object* Engine::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) return o;
    return nullptr;
}

void Engine::findAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
    out.clear();
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (Object* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed_) out.push_back(o);
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    findAllWithTag(tag, out);
    return out;
}

Object* Engine::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name_ != rootName || r->destroyed_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* hit = r->findPath(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

// ---- the frame -------------------------------------------------------------------------

void Engine::runStarts() {
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->live_) continue;  // re-queued when enabled
        c->started_ = true;
        c->start();
        if (c->live_ && !c->destroyed_) joinLists(*c);
    }
}

// The hook is a template argument so the call compiles to a plain virtual call.
template <void (Component::*Hook)()>
void Engine::runList(UpdateList& list, int Component::*slot) {
    const size_t n = list.items.size();
    for (size_t i = 0; i < n && i < list.items.size(); ++i) {  // clearScene empties it
        // A scene's components lie all over the heap: fetch the ones a little ahead.
        if (i + 8 < list.items.size() && list.items[i + 8]) __builtin_prefetch(list.items[i + 8]);
        Component* c = list.items[i];
        RC_ASSERT(!c || (c->live_ && !c->destroyed_), "an update list holds only live components");
        if (c) (c->*Hook)();
    }
    listCompact(list, slot);
}

void Engine::frame(double realSeconds) {
    inFrame_ = true;
    time_.beginFrame(realSeconds);
    runStarts();
    const int steps = time_.takeFixedSteps();
    for (int s = 0; s < steps; ++s) {
        time_.setInFixedStep(true);
        runList<&Component::fixedUpdate>(fixedUpdates_, &Component::fixedSlot_);
        for (auto& sys : systems_) sys->fixedStep(Time::kFixedDelta);
        time_.setInFixedStep(false);
    }
    runList<&Component::update>(updates_, &Component::updateSlot_);
    for (auto& sys : systems_) sys->update(time_.deltaTime());
    scheduler_.run();
    runList<&Component::lateUpdate>(lateUpdates_, &Component::lateSlot_);
    for (auto& sys : systems_) sys->lateUpdate(time_.deltaTime());
    flushDestroyed();
    for (auto& sys : systems_) sys->endFrame();
    graveyard_.clear();
    time_.endFrame();
    inFrame_ = false;
}

}  // namespace rc
