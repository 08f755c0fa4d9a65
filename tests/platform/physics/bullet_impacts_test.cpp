// Impacts on the Bullet backend: a body that lands reports one blow of about its momentum,
// resting contacts and triggers report none, and nothing is gathered unless asked for.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

class BulletImpacts : public BulletTest {
protected:
    /// Steps until `seconds` have passed; the impacts of every step, in order.
    std::vector<Impact> gather(float seconds) {
        std::vector<Impact> all;
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) {
            steps(1);
            all.insert(all.end(), world->impacts().begin(), world->impacts().end());
        }
        return all;
    }
};

TEST_F(BulletImpacts, ALandingIsOneBlowOfItsMomentum) {
    ground();
    Object& rock = box("Rock", {0, 0.5f + 1.25f, 0});
    body(rock, 80);
    steps(1);
    EXPECT_TRUE(world->impacts().empty()) << "off until someone listens";
    world->setImpactReports(true);
    const std::vector<Impact> all = gather(2);
    ASSERT_FALSE(all.empty());
    const Impact& first = all.front();
    // Dropped 1.25 m: it lands at 4.95 m/s, so the ground takes about 400 N·s off it.
    const float speed = std::sqrt(2 * 9.81f * 1.25f);
    EXPECT_NEAR(first.impulse, 80 * speed, 0.15f * 80 * speed);
    EXPECT_NEAR(first.speed, speed, 0.15f * speed);
    EXPECT_NEAR(first.point.y, 0, 0.1f);
    const bool rockInvolved = &first.a->object() == &rock || &first.b->object() == &rock;
    EXPECT_TRUE(rockInvolved);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i].speed, 0.7f) << "after the landing only small settling pushes";
}

TEST_F(BulletImpacts, RestingBodiesAndTriggersStrikeNothing) {
    ground();
    world->setImpactReports(true);
    body(box("Resting", {0, 0.5f, 0}), 500);
    box("Zone", {5, 1, 0}, {2, 2, 2}, true);
    body(box("In the zone", {5, 0.25f, 0}, {0.5f, 0.5f, 0.5f}), 10);
    gather(0.5f);  // settled
    const std::vector<Impact> later = gather(2);
    for (const Impact& i : later) {
        EXPECT_LT(i.speed, 0.7f) << i.a->object().name() << " / " << i.b->object().name();
        EXPECT_FALSE(i.a->isTrigger() || i.b->isTrigger());
    }
}

}  // namespace
}  // namespace rc::phystest
