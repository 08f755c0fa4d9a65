#pragma once
// A small world for the vehicle tools: the game fixture with a level controller already in
// charge, since most tools report to it.

#include "tests/game/game_fixture.h"

class VehicleFixture : public GameFixture {
protected:
    VehicleFixture() { addController(); }
};
