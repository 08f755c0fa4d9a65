// Parking on the deploy truck and the arrival spots that end a level.

#include <cmath>

#include "game/missions/parkdeploy.h"
#include "game/missions/parkfolklevel24.h"
#include "game/missions/parklevl23.h"
#include "game/missions/parklevl24.h"
#include "game/missions/parkroller.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/navigation_hud.h"
#include "tests/game/game_fixture.h"

namespace {

// Loads small scenes from text and pushes colliders into trigger places, then checks which objects
// switched on or off, where the vehicles stand and whether the level was won. Each fixture sets
// the level before its scene loads and then runs one frame, so start-up placement is done before a
// test looks. touch() asks for a contact, step() lets it happen, and advance() carries the clock
// through the delayed part. The expected values rest on the scene text above each fixture, so a
// name, tag or position changed there must be matched in the tests.
bool near(rc::Vec3 a, rc::Vec3 b, float eps = 1e-3f) {
    // Each axis is checked on its own against a strict bound: with the default eps an offset of
    // 0.0005 passes and one of 0.002 fails.
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Vehicles and their dummies sit under different parents, so the places are world places.
const char* kTruckSite = R"(
objects:
  - {name: Exc, tag: excBody, components: [{type: BoxCollider}]}
  - {name: Deploy, tag: Player, components: [{type: BoxCollider}]}
  - {name: Car, tag: Untagged, components: [{type: BoxCollider}]}
  - name: Ground
    position: [100, 0, 0]
    children:
      - {name: roller}
      - {name: folklifter, active: false}
      - {name: deploy_truck}
  - name: Truck
    position: [5, 2, 0]
    rotation: [0, 90, 0]
    children:
      - {name: rollerontruck, active: false}
      - {name: rollerdummy, position: [1, 0, 0], rotation: [0, 30, 0]}
      - {name: folkdummy, position: [0, 0, 3], rotation: [0, 0, 0]}
      - {name: dummy_deploy, active: false}
  - {name: Dim, active: false}
  - {name: Next, active: false}
  - {name: CamExc}
  - {name: CamDeploy}
  - name: RollerPlace
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: parkroller, roller: /Ground/roller, rollerontruck: /Truck/rollerontruck,
         dimmingpanel: /Dim, folklifter: /Ground/folklifter, dummyfolklifter: /Truck/folkdummy,
         nextpark: /Next, drvcamexcvator: /CamExc, drvcamdeploy: /CamDeploy}
  - name: DeployPlace
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: parkdeploy, deploy_truck: /Ground/deploy_truck, dummy_deploy: /Truck/dummy_deploy,
         roller: /Ground/roller, rollerdummy: /Truck/rollerdummy, folklifter: /Ground/folklifter,
         folklifterdummy: /Truck/folkdummy, dimmingpanel: /Dim, nextpoint: /Next}
)";

class TruckParkingTest : public GameFixture {
protected:
    // The level has to be set before the frame runs, because the placement at level 21 is done by
    // the time build() returns. The hint panel is loaded too, since the arrival tests read its
    // line.
    void build(int level) {
        playLevel(level);
        addHints();
        load(kTruckSite);
        frames(1);
    }
};

TEST_F(TruckParkingTest, RollerArrivalShowsItOnTheTruckAndClosesAfterTwoSeconds) {
    build(21);
    // The roller must be on before the arrival, or finding it off afterwards would prove nothing.
    at("/Ground/roller").setActive(true);
    touch("/Exc", "/RollerPlace");
    step();
    EXPECT_TRUE(active("/Dim"));
    EXPECT_FALSE(active("/Ground/roller"));
    EXPECT_EQ(hint(), "Good Job Now park Dump truck on deploy truck");
    EXPECT_TRUE(active("/Truck/rollerontruck"));
    EXPECT_TRUE(active("/Next"));
    EXPECT_FALSE(active("/CamExc"));
    EXPECT_FALSE(active("/CamDeploy"));
    // The forklift pair swaps the opposite way from the roller: folkdummy starts on and folklifter
    // starts off in the scene, and the arrival reverses both.
    EXPECT_FALSE(active("/Truck/folkdummy"));
    EXPECT_TRUE(active("/Ground/folklifter"));

    // Five seconds go by at time scale 0, more than the two the wait needs, so a timer on unscaled
    // time would already have closed the panel.
    pause(true);
    advance(5);
    EXPECT_TRUE(active("/Dim")) << "a pause holds the wait";
    pause(false);
    // The contact lands somewhere inside the 0.03 s step. After 1.9 s the wait is therefore 1.90
    // to 1.93 s old and still open, and 0.1 s more makes it at least 2.00 s.
    advance(1.9);
    EXPECT_TRUE(active("/RollerPlace"));
    advance(0.1);
    EXPECT_FALSE(active("/Dim"));
    EXPECT_FALSE(active("/RollerPlace"));
}

TEST_F(TruckParkingTest, RollerPlaceWantsTheExcavatorBodyInLevelTwentyOne) {
    struct Case {
        int level;
        const char* who;
    };
    // The first two cases bring the right tag in the wrong level, the last two a wrong tag in the
    // right level, so a script that checked just one of the two conditions would fail.
    for (Case c : {Case{20, "/Exc"}, Case{22, "/Exc"}, Case{21, "/Car"}, Case{21, "/Deploy"}}) {
        SCOPED_TRACE(c.who + std::to_string(c.level));
        engine().clearScene();
        build(c.level);
        // A contact takes about 0.06 s, well short of the two-second close, so a panel opened by
        // mistake would still be showing at the checks.
        contact(c.who, "/RollerPlace");
        EXPECT_FALSE(active("/Truck/rollerontruck"));
        EXPECT_FALSE(active("/Dim"));
    }
}

// Placement has to use world values. rollerdummy is turned 30 degrees under a truck turned 90, so
// the roller must face 120; copying the local position (1, 0, 0) under Ground would leave it near
// x = 101.
TEST_F(TruckParkingTest, LevelTwentyOneStartsTheRollerAndForkliftOnTheirDummies) {
    build(21);
    for (auto [working, dummy] : {std::pair{"/Ground/roller", "/Truck/rollerdummy"},
                                  std::pair{"/Ground/folklifter", "/Truck/folkdummy"}}) {
        SCOPED_TRACE(working);
        rc::Transform& w = at(working).transform();
        rc::Transform& d = at(dummy).transform();
        EXPECT_TRUE(near(w.position(), d.position()));
        EXPECT_TRUE(near(w.eulerAngles(), d.eulerAngles()));
    }
}

TEST_F(TruckParkingTest, OtherLevelsLeaveTheVehiclesWhereTheSceneHasThem) {
    build(20);
    EXPECT_TRUE(near(at("/Ground/roller").transform().position(), {100, 0, 0}));
}

// Compared with the roller place, the order differs: here the next point waits for the two-second
// close instead of showing at the arrival.
TEST_F(TruckParkingTest, DeployArrivalShowsTheRollerAtOnceAndTheNextPointAfterTwoSeconds) {
    build(3);  // the arrival acts in whichever level root holds the place
    // Switched off first, so that finding the roller on after the arrival shows that the arrival
    // did it.
    at("/Ground/roller").setActive(false);
    touch("/Deploy", "/DeployPlace");
    step();
    EXPECT_TRUE(active("/Dim"));
    EXPECT_FALSE(active("/Ground/deploy_truck"));
    EXPECT_TRUE(active("/Truck/dummy_deploy"));
    EXPECT_FALSE(active("/Truck/rollerdummy"));
    EXPECT_TRUE(active("/Ground/roller"));
    EXPECT_EQ(hint(), "Good Job Now park Excavator on deploy truck");
    EXPECT_FALSE(active("/Next"));

    advance(1.9);
    EXPECT_FALSE(active("/Next"));
    advance(0.1);
    EXPECT_FALSE(active("/Dim"));
    EXPECT_TRUE(active("/Next"));
    EXPECT_FALSE(active("/DeployPlace"));
}

// The intruder is the collider that the roller place accepts at this same level, so the two places
// must not answer to each other's vehicle.
TEST_F(TruckParkingTest, DeployPlaceIgnoresOtherTags) {
    build(21);
    contact("/Exc", "/DeployPlace");
    EXPECT_TRUE(active("/Ground/deploy_truck"));
    EXPECT_FALSE(active("/Dim"));
}

// ---- parkfolklevel24 ----

const char* kForkliftPlace = R"(
objects:
  - {name: Body, components: [{type: BoxCollider}]}
  - {name: DumperTrigger, components: [{type: BoxCollider}]}
  - {name: Cube, components: [{type: BoxCollider}]}
  - {name: Wheel, components: [{type: BoxCollider}]}
  - {name: Forklift}
  - {name: ForkliftControls}
  - {name: Truck, active: false, position: [50, 0, 0], components: [{type: NavigationHud}]}
  - {name: TruckDummy, position: [4, 0, 9], rotation: [0, 270, 0]}
  - {name: Parking, active: false}
  - {name: Dim, active: false}
  - name: Place
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: parkfolklevel24, folklifter: /Forklift, folkliftrctrl: /ForkliftControls,
         orignltruckdeploy: /Truck, dummytruck: /TruckDummy, parking: /Parking, dimingpanel: /Dim}
)";

class ForkliftParkingTest : public GameFixture {
protected:
    void build(int level) {
        playLevel(level);
        load(kForkliftPlace);
        frames(1);
    }
    // Truck and Parking start off and the other three start on, so each of the five has to flip.
    // In a freshly built scene this is false.
    bool parked() {
        return !active("/Forklift") && !active("/ForkliftControls") && active("/Parking") &&
               !active("/TruckDummy") && active("/Truck");
    }
};

TEST_F(ForkliftParkingTest, AcceptsTheForkliftsPartsAndTheLoadCube) {
    // These objects carry no tag in the scene, so what sets them apart from the refused Wheel is
    // their name.
    for (const char* who : {"/Body", "/DumperTrigger", "/Cube"}) {
        SCOPED_TRACE(who);
        engine().clearScene();
        build(23);
        touch(who, "/Place");
        step();
        EXPECT_TRUE(parked());
        EXPECT_TRUE(active("/Dim"));
        // The navigation component sits on a truck that was inactive until this arrival, and it
        // must already point at the parking object.
        EXPECT_EQ(get<rc::NavigationHud>("/Truck").latestTarget(), &at("/Parking"));
        advance(1.9);
        EXPECT_TRUE(active("/Place"));
        advance(0.1);
        EXPECT_FALSE(active("/Dim"));
        EXPECT_FALSE(active("/Place"));
    }
}

TEST_F(ForkliftParkingTest, IgnoresOtherPartsAndOtherLevels) {
    struct Case {
        int level;
        const char* who;
    };
    // Wheel fails by name in the right level, while Body and Cube are accepted names in the levels
    // on either side of 23. Level 24 must be refused despite the script's type name.
    for (Case c : {Case{23, "/Wheel"}, Case{22, "/Body"}, Case{24, "/Cube"}}) {
        SCOPED_TRACE(c.who + std::to_string(c.level));
        engine().clearScene();
        build(c.level);
        contact(c.who, "/Place");
        EXPECT_TRUE(active("/Forklift"));
        EXPECT_FALSE(active("/Truck"));
        EXPECT_FALSE(active("/Dim"));
    }
}

// The truck is inactive and starts at x = 50, so the script has to move it while it is switched
// off.
TEST_F(ForkliftParkingTest, LevelTwentyThreeStartsTheTruckOnItsDummysPlace) {
    build(23);
    rc::Transform& truck = at("/Truck").transform();
    EXPECT_TRUE(near(truck.position(), {4, 0, 9}));
    EXPECT_TRUE(near(truck.eulerAngles(), {0, 270, 0}));
}

// ---- parklevl23 and parklevl24 ----

const char* kArrivals = R"(
objects:
  - name: ParkedCar
    components: [{type: Rigidbody}]
    children: [{name: Shell, tag: play, components: [{type: BoxCollider}]}]
  - {name: SecondCar, tag: play, components: [{type: Rigidbody}, {type: BoxCollider}]}
  - {name: Vehicle, tag: Player, components: [{type: BoxCollider}]}
  - {name: Walker, tag: Untagged, components: [{type: BoxCollider}]}
  - {name: Cam, active: false}
  - name: CarSpot
    components: [{type: BoxCollider, isTrigger: true}, {type: parklevl23, cam: /Cam}]
  - name: EndSpot
    components: [{type: BoxCollider, isTrigger: true}, {type: parklevl24}]
)";

class ArrivalSpotTest : public GameFixture {
protected:
    void SetUp() override {
        playLevel(22);
        // succeeded() reads the controller instance, so one must be in charge before an arrival
        // can report to it.
        addController();
        addHints();
        load(kArrivals);
        frames(1);
    }
};

// The tagged collider is on the child Shell but the Rigidbody is on its parent, so freezing has to
// reach up from the collider that touched.
TEST_F(ArrivalSpotTest, ParkedCarIsFrozenShownAndWinsThreeSecondsLater) {
    touch("/ParkedCar/Shell", "/CarSpot");
    step();
    EXPECT_EQ(hint(), "Someone Park his car on road");
    EXPECT_TRUE(get<rc::Rigidbody>("/ParkedCar").isKinematic);
    EXPECT_TRUE(active("/Cam"));
    advance(1.1);
    EXPECT_EQ(hint(), "") << "the hint shows for one second";
    // By now 2.90 to 2.93 s have passed since the arrival, just short of the win; the next 0.2 s
    // takes it past three.
    advance(1.8);
    EXPECT_FALSE(succeeded());
    advance(0.2);
    EXPECT_TRUE(succeeded());
    EXPECT_TRUE(active("/Cam")) << "the camera stays on";
}

TEST_F(ArrivalSpotTest, OnlyTheFirstCarCounts) {
    contact("/ParkedCar/Shell", "/CarSpot");
    advance(3.1);
    EXPECT_TRUE(succeeded());
    // A fresh controller has not seen the first win, so a second report would show up on it.
    addController();
    contact("/SecondCar", "/CarSpot");
    advance(3.1);
    EXPECT_FALSE(succeeded());
    EXPECT_FALSE(get<rc::Rigidbody>("/SecondCar").isKinematic);
}

TEST_F(ArrivalSpotTest, PlayerArrivalWinsOnce) {
    contact("/Walker", "/EndSpot");
    EXPECT_FALSE(succeeded());
    // Success is checked straight after the contact, with no further wait, unlike the three-second
    // delay at the car spot.
    contact("/Vehicle", "/EndSpot");
    EXPECT_TRUE(succeeded());
    addController();
    contact("/Vehicle", "/EndSpot");
    EXPECT_FALSE(succeeded());
}

TEST_F(ArrivalSpotTest, CarSpotIgnoresOtherTags) {
    contact("/Vehicle", "/CarSpot");
    // Longer than the three-second delay, so a win started by the wrong tag would have arrived by
    // now.
    advance(3.5);
    EXPECT_FALSE(active("/Cam"));
    EXPECT_FALSE(succeeded());
}

}  // namespace
