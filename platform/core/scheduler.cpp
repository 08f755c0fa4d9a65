/*
 * Keeps delayed method calls and coroutine routines against one clock. A call waits in invokes_
 * until a phase moves it to dueNow_ and makes it; a routine takes its first step inside start and
 * later ones when due accepts its wait. Ending a routine takes two moves: finish destroys the
 * frame and marks the entry, and compact erases marked entries, which it puts off while a phase is
 * running. A stop that reaches a running routine only sets a flag, which resume acts on once
 * control comes back.
 */
#include "platform/core/scheduler.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

// Invariant: a routine never resumes in the frame it suspended in, and delayed calls that
// come due while the routine phase runs wait for the next frame's phase. So each phase
// works on what was due when it began, and nothing can spin within one frame.

namespace rc {

Scheduler::~Scheduler() {
    clear();
}

bool Scheduler::invoke(Component& c, std::string_view method, float delaySeconds) {
    const MethodInfo* m = c.typeInfo().method(method);
    if (!m || !m->params.empty()) {
        log(LogLevel::Warning, "",
            fmt::format("{} has no method {}() to call later", c.typeInfo().name,
                        std::string_view(method.data(), method.size())));
        return false;
    }
    // Negative delays count as zero: at time 10.0, a delay of -2 gives due 10.0 and one of 0.5
    // gives 10.5.
    invokes_.push_back({c.weak_from_this(), m, std::string(method),
                        time_.timePrecise() + std::max(0.0f, delaySeconds), nextSeq_++, false});
    return true;
}

void Scheduler::cancelInvoke(const Component& c, std::string_view method) {
    auto matches = [&](const Invoke& inv) {
        return inv.target.lock().get() == &c && (method.empty() || inv.name == method);
    };
    std::erase_if(invokes_, matches);
    // A phase may be walking dueNow_ by index, so its calls are flagged and skipped rather than
    // erased.
    for (auto& inv : dueNow_)
        if (matches(inv)) inv.cancelled = true;
}

bool Scheduler::isInvoking(const Component& c, std::string_view method) const {
    for (auto& inv : invokes_)
        if (inv.target.lock().get() == &c && (method.empty() || inv.name == method)) return true;
    return false;
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
    // From here the frame is a bare handle that nothing destroys by itself, so the refusal below
    // has to destroy it. An empty routine yields 0, an id no entry has because ids start at 1.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    // As in engines of this kind, a routine cannot start on an inactive object.
    if (!owner.object_ || !owner.object_->activeInHierarchy() || owner.destroyed_) {
        log(LogLevel::Warning, "",
            fmt::format("{} cannot start a routine: its object is inactive or destroyed",
                        owner.typeInfo().name));
        h.destroy();
        return 0;
    }
    h.promise().scheduler = this;
    auto entry = std::make_unique<Entry>();
    entry->id = nextRoutine_++;
    entry->owner = owner.weak_from_this();
    entry->ownerRaw = &owner;
    entry->handle = h;
    entry->startedFrame = time_.frameCount();
    Entry& e = *entry;
    routines_.push_back(std::move(entry));
    ++owner.routineCount_;
    const RoutineId id = e.id;
    resume(e);  // the first step runs at once
    return id;
}

void Scheduler::stop(RoutineId id) {
    for (auto& e : routines_) {
        if (e->id != id || e->done) continue;
        // A coroutine may only be destroyed while suspended, so one that stops itself runs on to
        // its next suspension, and resume finishes it there.
        if (e->running)
            e->stopRequested = true;
        else
            finish(*e);
    }
    compact();
}

void Scheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : routines_) {
        // Comparing addresses still finds the entries when the owner's weak pointer can no longer
        // be locked.
        if (e->ownerRaw != &owner || e->done) continue;
        if (e->running)
            e->stopRequested = true;
        else
            finish(*e);
    }
    compact();
}

size_t Scheduler::runningRoutines() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->done; }));
}

bool Scheduler::due(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    if (time_.frameCount() < w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::ScaledSeconds:
            return time_.timePrecise() >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return time_.unscaledTimePrecise() >= w.until;
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::Until:
            // An empty condition counts as met, so the routine resumes instead of waiting forever.
            return !w.condition || w.condition();
        case RoutineWait::Kind::None:
            return true;
    }
    return true;
}

void Scheduler::resume(Entry& e) {
    e.running = true;
    e.handle.promise().wait = {};
    e.handle.resume();
    e.running = false;
    if (e.handle.done() || e.stopRequested) finish(e);
}

void Scheduler::finish(Entry& e) {
    if (e.done) return;
    e.done = true;
    e.handle.destroy();
    e.handle = {};
    if (auto owner = e.owner.lock()) --owner->routineCount_;
}

void Scheduler::compact() {
    if (inRun_) return;
    std::erase_if(routines_, [](auto& e) { return e->done; });
}

void Scheduler::run() {
    inRun_ = true;
    const double now = time_.timePrecise();

    // Delayed calls, in the order they came due.
    auto isDue = [now](const Invoke& inv) { return inv.due <= now; };
    for (auto& inv : invokes_)
        if (isDue(inv)) dueNow_.push_back(inv);
    std::erase_if(invokes_, isDue);
    // Sequence numbers settle ties: calls due at 2.0, 1.5 and 2.0, numbered 3, 4 and 5, run as 4,
    // 3, 5.
    std::sort(dueNow_.begin(), dueNow_.end(), [](const Invoke& a, const Invoke& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (size_t i = 0; i < dueNow_.size(); ++i) {
        if (dueNow_[i].cancelled) continue;
        // The locked pointer keeps the component alive through its own call, even if that call
        // drops the last other reference.
        auto target = dueNow_[i].target.lock();
        if (!target || target->isDestroyed()) continue;
        dueNow_[i].method->invoke(*target, {});
    }
    dueNow_.clear();

    // Routine steps, over the routines that existed when the phase began.
    const size_t count = routines_.size();
    // Steps may start routines and grow the vector, but entries live on the heap and compact does
    // nothing while inRun_ is set, so e and the indexes below count stay valid.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *routines_[i];
        if (e.done || e.running) continue;
        auto owner = e.owner.lock();
        if (!owner || owner->destroyed_) {  // its body would touch a dead component
            finish(e);
            continue;
        }
        if (due(e)) resume(e);
    }
    inRun_ = false;
    compact();
}

void Scheduler::clear() {
    invokes_.clear();
    for (auto& inv : dueNow_) inv.cancelled = true;
    for (auto& e : routines_) {
        if (e->done) continue;
        if (e->running)
            e->stopRequested = true;
        else
            finish(*e);
    }
    compact();
}

}  // namespace rc
