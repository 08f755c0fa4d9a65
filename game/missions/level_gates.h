#pragma once
// The level gates without fields: each shows or hides the object it sits on by the level
// index, so that one shared scene serves every mission.
//
// objectonnnn decides once, before its first frame. The others apply their rule every frame
// while the object is shown; once a gate hides its own object it no longer runs, so the
// object stays hidden until something else activates it.

#include "game/missions/mission_helpers.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

/// Shown exactly in level indices 22 and 23 (decided at the level's start).
class objectonnnn : public rc::Behaviour<objectonnnn> {
public:
    static constexpr const char* kTypeName = "objectonnnn";
    static void describe(rc::TypeBuilder<objectonnnn>&) {}
    void start() override { object().setActive(levelIs({22, 23})); }
};

/// Shown exactly in level indices 17 and 20.
class onobjjjjj : public rc::Behaviour<onobjjjjj> {
public:
    static constexpr const char* kTypeName = "onobjjjjj";
    static void describe(rc::TypeBuilder<onobjjjjj>&) {}
    void update() override { object().setActive(levelIs({17, 20})); }
};

/// Shown unless the level index is 3, 4, 5 or 15.
class bulldozeroff : public rc::Behaviour<bulldozeroff> {
public:
    static constexpr const char* kTypeName = "bulldozeroff";
    static void describe(rc::TypeBuilder<bulldozeroff>&) {}
    void update() override { object().setActive(!levelIs({3, 4, 5, 15})); }
};

/// Shown unless the level index is 5, 6, 7, 8, 16, 18, 21, 22, 23 or 24.
class onobj : public rc::Behaviour<onobj> {
public:
    static constexpr const char* kTypeName = "onobj";
    static void describe(rc::TypeBuilder<onobj>&) {}
    void update() override { object().setActive(!levelIs({5, 6, 7, 8, 16, 18, 21, 22, 23, 24})); }
};

}  // namespace game
