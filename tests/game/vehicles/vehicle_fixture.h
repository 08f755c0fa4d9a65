#pragma once
// A small world for the vehicle tools: the game fixture with a level controller already in
// charge (the tools report to it), and tools tilted by path.

#include <string>

#include "tests/game/game_fixture.h"

class VehicleFixture : public GameFixture {
protected:
    VehicleFixture() { addController(); }

    /// Sets the local rotation about z (degrees) of the object at `path`.
    void tilt(const std::string& path, float degrees) {
        at(path).transform().setLocalEulerAngles({0, 0, degrees});
    }
};
