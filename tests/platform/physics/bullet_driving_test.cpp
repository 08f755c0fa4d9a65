// The driving controller on Bullet's raycast vehicle: top speeds per vehicle kind, brakes,
// canControl, the brake's reverse gear, a disabled controller holding, tracked vehicles
// turning on the spot, scripts stopping a vehicle, and bit-identical runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/physics/driving_controller.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

class BulletDriving : public BulletTest {
protected:
    BulletDriving() { ground(); }

    DrivingController& vehicle(const std::string& kind, float mass = 8000,
                               Vec3 size = {2.6f, 2, 6}) {
        Object& v = box("Vehicle", {0, 1.6f, 0}, size);
        body(v, mass);
        auto& d = v.addComponent<DrivingController>();
        d.kind = kind;
        d.awake();      // the kind is set after creation here; a scene sets it before awake
        seconds(1.5f);  // settle on the suspension
        return d;
    }
    static float yaw(const DrivingController& d) { return d.transform().eulerAngles().y; }
    static Vec3 at(const DrivingController& d) { return d.transform().position(); }
};

TEST_F(BulletDriving, FullThrottleReachesEachKindsTopSpeedBand) {
    struct Case {
        const char* kind;
        float mass;
        float seconds;
        float lo, hi;  // km/h
    };
    const Case cases[] = {
        {"truck", 8000, 10, 36, 41},        {"truck", 14000, 12, 36, 41},  // loaded
        {"roller", 10000, 8, 13, 15.5f},    {"", 1500, 6, 36, 41},
        {"bulldozer", 12000, 6, 10, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.mass));
        DrivingController& d = vehicle(c.kind, c.mass);
        const Vec3 start = at(d);
        d.throttleInput = 1;
        seconds(c.seconds);
        EXPECT_GE(d.speed, c.lo);
        EXPECT_LE(d.speed, c.hi);
        const Vec3 moved = at(d) - start;
        EXPECT_GT(moved.z, 5.0f);                        // forward is +z
        EXPECT_LT(std::fabs(moved.x), 0.12f * moved.z);  // and it kept about straight
        EXPECT_NEAR(at(d).y, start.y, 0.15f);            // on its wheels
        engine.destroy(d.object());
        steps(1);
    }
}

TEST_F(BulletDriving, BrakesStopItCanControlFalseIgnoresInput) {
    DrivingController& d = vehicle("truck");
    struct Case {
        const char* name;
        float brake, handbrake;
        float within;  // seconds to stand still from about 30 km/h
    };
    const Case cases[] = {{"brake", 1, 0, 2.5f}, {"handbrake", 0, 1, 3.5f}, {"both", 1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.throttleInput = 1;
        seconds(5);
        ASSERT_GT(d.speed, 25);
        d.throttleInput = 0;
        d.brakeInput = c.brake;
        d.handbrakeInput = c.handbrake;
        seconds(c.within);
        EXPECT_LT(std::fabs(d.speed), 0.5f);
        const Vec3 stopped = at(d);
        seconds(1);  // held: neither creeping on nor backing up
        EXPECT_LT(glm::length(at(d) - stopped), 0.1f);
        d.brakeInput = d.handbrakeInput = 0;
        steps(1);
    }

    d.canControl = false;
    d.throttleInput = 1;
    d.steerInput = 1;
    const Vec3 before = at(d);
    seconds(2);
    EXPECT_LT(glm::length(at(d) - before), 0.05f);
    EXPECT_LT(std::fabs(d.speed), 0.2f);
}

TEST_F(BulletDriving, BrakeButtonReversesOnlyWhenPressedAtAStandstill) {
    DrivingController& d = vehicle("truck");
    d.brakeInput = 1;  // pressed standing: reverse gear
    seconds(3);
    EXPECT_LT(d.speed, -5);
    EXPECT_GE(d.speed, -d.maxReverseSpeed - 0.5f);
    d.brakeInput = 0;
    seconds(3);
    d.throttleInput = 1;  // forward again, then a press while moving only stops
    seconds(3);
    d.throttleInput = 0;
    d.brakeInput = 1;
    seconds(4);
    EXPECT_LT(std::fabs(d.speed), 0.5f);
    // Handbrake with the brake, as mission scripts hold a vehicle: never reverses.
    d.brakeInput = 0;
    steps(1);
    d.brakeInput = d.handbrakeInput = 1;
    seconds(2);
    EXPECT_LT(std::fabs(d.speed), 0.5f);
}

TEST_F(BulletDriving, DisabledControllerHoldsBrakesAndScriptsStopItAtOnce) {
    DrivingController& d = vehicle("truck");
    d.throttleInput = 1;
    seconds(4);
    d.speed = 0;  // what a mission script does on completion
    steps(1);
    EXPECT_LT(std::fabs(d.speed), 2.0f);
    d.setEnabled(false);
    seconds(2);
    EXPECT_LT(std::fabs(d.speed), 0.3f);
    const Vec3 held = at(d);
    seconds(1);
    EXPECT_LT(glm::length(at(d) - held), 0.1f);
}

TEST_F(BulletDriving, SteeringTurnsTowardItsSideAndTrackedVehiclesTurnOnTheSpot) {
    DrivingController& car = vehicle("truck");
    car.throttleInput = 1;
    car.steerInput = 1;
    seconds(3);
    EXPECT_GT(at(car).x, 1.0f);  // a right turn heads from +z toward +x
    EXPECT_GT(yaw(car), 10.0f);
    EXPECT_LT(yaw(car), 180.0f);
    engine.destroy(car.object());
    steps(1);

    DrivingController& dozer = vehicle("bulldozer", 12000, {3, 2, 5});
    const Vec3 start = at(dozer);
    dozer.steerInput = -1;  // left, standing
    seconds(2);
    const float turned = 360 - yaw(dozer);
    EXPECT_GT(turned, 45.0f);
    EXPECT_LT(turned, 90.0f);
    EXPECT_LT(glm::length(Vec2(at(dozer).x - start.x, at(dozer).z - start.z)), 0.5f);
}

TEST_F(BulletDriving, TheSameInputsGiveTheSameTrajectoryBitForBit) {
    auto run = [](std::vector<float>& trace) {
        resetProcessState();
        Engine e;
        useBulletPhysics(e.addSystem<PhysicsWorld>());
        Object& g = e.createObject("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>().setSize({200, 1, 200});
        for (int i = 0; i < 5; ++i) {  // some loose rocks in its way
            Object& r = e.createObject("Rock");
            r.transform().setPosition({0.3f * static_cast<float>(i), 0.5f, 8 + 2.0f * i});
            r.addComponent<BoxCollider>().setSize({0.6f, 0.6f, 0.6f});
            r.addComponent<Rigidbody>().mass = 50;
        }
        Object& v = e.createObject("Vehicle");
        v.transform().setPosition({0, 1.6f, 0});
        v.addComponent<BoxCollider>().setSize({2.6f, 2, 6});
        v.addComponent<Rigidbody>().mass = 8000;
        auto& d = v.addComponent<DrivingController>();
        for (int s = 0; s < 250; ++s) {
            d.throttleInput = s < 150 ? 1.0f : -0.5f;
            d.steerInput = std::sin(static_cast<float>(s) * 0.05f);
            d.brakeInput = s > 220 ? 1.0f : 0.0f;
            e.frame(Time::kFixedDelta);
            const Vec3 p = v.transform().position();
            const Quat q = v.transform().rotation();
            trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, d.speed});
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_GT(a[a.size() - 6], 10.0f);  // it did drive somewhere
}

}  // namespace
}  // namespace rc::phystest
