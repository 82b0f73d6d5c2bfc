/*
 * Asks the physics world what rays and spheres meet, and checks the answers against geometry
 * worked out by hand. A table of shapes runs through one parameterised test, each built at z = 5
 * and hit by a ray from the origin. The other tests place spheres with default radius 0.5 and vary
 * distance, layer, trigger handling, activity, movement and bad input. Raycast fills a hit record
 * that is cleared on a miss, and OverlapSphere fills a list and returns how many it found.
 */
#include "PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

using namespace engine;

namespace {

class Queries : public physics_test::PhysicsScene {
protected:
    PhysicsSystem& Physics() { return runtime.GetSystem<PhysicsSystem>(); }
    // The default radius of 0.5 is what the distances below count on: a sphere at z = 10 is first
    // met at 9.5.
    SceneObject& Sphere(const std::string& name, const glm::vec3& at, int layer = 0) {
        SceneObject& object = Place(name, at);
        object.SetLayer(layer);
        Add<SphereCollider>(object);
        return object;
    }
};

// One row of the shape table. The function adds the collider and may turn or scale the object
// first. Distance and normal are what a ray from the origin along +z must report.
struct RayCase {
    const char* name;
    std::function<void(SceneObject&)> build; // the target, placed at (0, 0, 5)
    float distance;
    glm::vec3 normal;
};

// GoogleTest finds this function by the argument's type and uses it to print the case in failure
// messages. Without it the struct would appear as raw bytes.
void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

// Queries already derives from Test, so only the parameter interface is added. TestWithParam would
// bring in Test a second time.
class RayAgainstShape : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayAgainstShape, GivesTheExactEntry) {
    const RayCase& c = GetParam();
    SceneObject& target = Place("Target", {0, 0, 5});
    c.build(target);
    RaycastHit hit;
    // The direction has length 2 on purpose. The expected distances are in world units, so they
    // hold only if the ray's direction is normalised.
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The ray runs along the z axis from the origin, so the z of the hit point equals the
    // distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
    EXPECT_EQ(hit.collider.Get(), target.GetComponent<Collider>());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayAgainstShape,
    ::testing::Values(
        RayCase{"Sphere",
                [](SceneObject& o) { o.AddComponent<SphereCollider>().SetRadius(1.5f); },
                3.5f,
                {0, 0, -1}},
        RayCase{"ScaledSphere",
                [](SceneObject& o) {
                    // Only x is scaled, yet the sphere is expected to stay round and take the
                    // largest scale: 0.5 * 2 = 1, so it is met at 5 - 1 = 4.
                    o.GetTransform().SetLocalScale({2, 1, 1});
                    o.AddComponent<SphereCollider>();
                },
                4.0f,
                {0, 0, -1}},
        RayCase{"Box",
                [](SceneObject& o) {
                    // Half the depth of 3 lies in front of the centre: 5 - 1.5 = 3.5.
                    o.AddComponent<BoxCollider>().SetSize({2, 2, 3});
                },
                3.5f,
                {0, 0, -1}},
        RayCase{"TurnedBox",
                [](SceneObject& o) {
                    // The front face is 1 from the centre, measured along its own normal. At 30
                    // degrees the ray covers 1 / cos(30) = 1.155 of that slanted way, which puts
                    // the entry at about 3.845. The normal is the turned -z axis, (-sin 30, 0,
                    // -cos 30).
                    o.GetTransform().SetEulerAngles({0, 30, 0});
                    o.AddComponent<BoxCollider>().SetSize({2, 2, 2});
                },
                5.0f - 1.0f / std::cos(glm::radians(30.0f)),
                {-0.5f, 0, -std::cos(glm::radians(30.0f))}},
        RayCase{"CapsuleAlongTheRay",
                [](SceneObject& o) {
                    auto& capsule = o.AddComponent<CapsuleCollider>();
                    capsule.SetDirection(CapsuleDirection::Z);
                    // The height includes the rounded ends, so half of 4 lies before the centre
                    // and the ray enters at 3.
                    capsule.SetHeight(4.0f);
                },
                3.0f,
                {0, 0, -1}},
        RayCase{"UprightCapsule",
                [](SceneObject& o) { o.AddComponent<CapsuleCollider>().SetRadius(0.75f); },
                4.25f,
                {0, 0, -1}},
        RayCase{"Plane",
                [](SceneObject& o) {
                    o.GetTransform().SetEulerAngles({-90, 0, 0}); // its face turned towards the ray
                    o.AddComponent<PlaneCollider>();
                },
                5.0f,
                {0, 0, -1}},
        RayCase{"Mesh",
                [](SceneObject& o) {
                    // By the order of its corners the cross product of this triangle's edges
                    // points to +z, away from the ray's start. The expected normal is -z, the side
                    // the ray comes from.
                    o.AddComponent<MeshCollider>().SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});
                },
                5.0f,
                {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, MissClearsTheResultWithItsPointAtTheOrigin) {
    Sphere("Far", {0, 0, 10});
    RaycastHit hit;
    // The first ray fills the record with a real hit, so the checks below show that a miss wipes
    // old values and does not just leave an untouched record.
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.point, glm::vec3(0.0f));
    EXPECT_EQ(hit.normal, glm::vec3(0.0f));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_TRUE(hit.collider.IsEmpty());
}

TEST_F(Queries, MaximumDistanceLimitsTheRay) {
    Sphere("Far", {0, 0, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.0f));
    // The limit is inclusive: the surface lies exactly 9.5 away and is still found, while 9 falls
    // short.
    EXPECT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.5f));
    EXPECT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 9.0f)) << "a camera's ray works the same";
    EXPECT_TRUE(Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 9.5f));
}

TEST_F(Queries, LayerMaskPicksTheLayers) {
    Sphere("Near", {0, 0, 5}, 3);
    Sphere("Far", {0, 0, 10}, 5);
    // This sphere is the closest of the three, so whether it is reported depends on the mask
    // alone. The default mask skips its layer, and kAllLayers brings it back.
    Sphere("Ignored", {0, 0, 2}, kIgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Near");
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1u << 5));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Far");
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, 1u << 7));
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, kAllLayers));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Ignored");

    std::vector<Collider*> found;
    // Both centres are 2.5 from the query's centre, so their surfaces are 2 away. A radius of 2.5
    // reaches them and 1.9 does not.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 7.5f}, 2.5f, found), 2u);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 7.5f}, 2.5f, found, 1u << 3), 1u);
    // The same list was used for the query before. Finding Near at the front with a count of 1
    // shows that the results replace the old ones.
    EXPECT_EQ(found[0]->GetObject().GetName(), "Near");
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 7.5f}, 1.9f, found), 0u);
}

TEST_F(Queries, NamedLayersMakeMasks) {
    PhysicsSettings settings;
    settings.layers = {"Default", "", "Ignore Raycast", "Ground", "Monster"};
    Physics().SetSettings(settings);
    // Ground is entry 3 and Monster entry 4, so the mask is 8 + 16 = 24.
    EXPECT_EQ(Physics().Settings().GetMask({"Ground", "Monster"}), (1u << 3) | (1u << 4));
    EXPECT_EQ(Physics().Settings().NameToLayer("Monster"), 4);
    EXPECT_EQ(Physics().Settings().LayerToName(3), "Ground");
    // Asking for the name of a layer without one gives an empty string, whereas an unknown name in
    // GetMask throws, as a mistyped name would otherwise yield a wrong mask unnoticed.
    EXPECT_EQ(Physics().Settings().LayerToName(20), "");
    EXPECT_THROW(Physics().Settings().GetMask({"Sky"}), ArgumentError);
    // A mask has 32 bits, so a thirty-third layer could not be addressed.
    settings.layers.resize(33);
    EXPECT_THROW(Physics().SetSettings(settings), ArgumentError);
}

TEST_F(Queries, TriggersCanBeLeftOut) {
    SceneObject& zone = Sphere("Zone", {0, 0, 5});
    zone.GetComponent<SphereCollider>()->SetIsTrigger(true);
    Sphere("Wall", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Zone");
    // With triggers ignored the ray passes through the zone and reports the next collider behind
    // it, instead of ending as a miss.
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, INFINITY, kAllLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Wall");
}

TEST_F(Queries, DisabledAndInactiveCollidersAreNotFound) {
    SceneObject& disabled = Sphere("Disabled", {0, 0, 3});
    disabled.GetComponent<SphereCollider>()->SetEnabled(false);
    Sphere("Inactive", {0, 0, 6}).SetActive(false);
    Sphere("Wall", {0, 0, 9});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Wall");
    std::vector<Collider*> found;
    // The query sphere reaches from z = 2.5 to 6.5 and so covers the places of both spheres. Only
    // their being switched off keeps the count at 0.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 4.5f}, 2.0f, found), 0u);
}

TEST_F(Queries, MovedReparentedAndActivatedObjectsAreFoundWhereTheyStand) {
    SceneObject& ball = Sphere("Ball", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    runtime.StepFrames(1);

    ball.GetTransform().SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit)); // a new frame: the query takes the move in
    ASSERT_TRUE(Physics().Raycast({10, 0, 0}, {0, 0, 1}, hit));
    runtime.StepFrames(1);

    SceneObject& parent = Place("Parent", {-10, 0, 0});
    // Passing false keeps the local position, so the ball's world x becomes -10 + 10 = 0 and it is
    // back in front of the first ray.
    ball.GetTransform().SetParent(&parent.GetTransform(), false); // local (10, 0, 5) under (-10, 0, 0)
    runtime.StepFrames(1);
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    parent.SetActive(false);
    // The parent is moved while inactive. Once active again, the ball must be found at its new
    // world x of 10 without a frame in between.
    parent.GetTransform().SetPosition({0, 0, 0});
    runtime.StepFrames(1);
    EXPECT_FALSE(Physics().Raycast({10, 0, 0}, {0, 0, 1}, hit));
    parent.SetActive(true);
    ASSERT_TRUE(Physics().Raycast({10, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(Queries, FindsCollidersWhereverTheyMovedAndFromFarAway) {
    Add<PlaneCollider>(Place("Ground", {0, 0, 0})).SetSize({400, 400});
    SceneObject& ball = Sphere("Ball", {0, 1, 0});
    RigidBody& body = Add<RigidBody>(ball);
    body.SetUseGravity(false);
    body.SetVelocity({30, 0, 10});
    runtime.StepSeconds(2.0); // sixty metres on
    const glm::vec3 at = ball.GetTransform().GetPosition();
    // Makes sure that the ball really travelled, as the queries below would otherwise prove
    // nothing about colliders that moved far.
    ASSERT_GT(at.x, 50.0f);
    RaycastHit hit;
    // The ray starts ten units above the ball and would reach the ground next, so naming Ball also
    // shows that the nearer of the two is reported.
    ASSERT_TRUE(Physics().Raycast(at + glm::vec3(0, 10, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Ball");
    ASSERT_TRUE(Physics().Raycast(at - glm::vec3(1000, 0, 0), {1, 0, 0}, hit)); // from far outside the level
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Ball");
    EXPECT_NEAR(hit.distance, 999.5f, 0.01f);
    EXPECT_FALSE(Physics().Raycast({0, 1, 0}, {0, 0, 1}, hit)); // nothing left where it started
    std::vector<Collider*> found;
    // The ball floats one unit above the ground, so a radius of 0.6 leaves the plane out and finds
    // only the ball.
    EXPECT_EQ(Physics().OverlapSphere(at, 0.6f, found), 1u);
    EXPECT_EQ(found[0]->GetObject().GetName(), "Ball");
    EXPECT_EQ(Physics().OverlapSphere({0, 1, 0}, 0.6f, found), 0u);
    EXPECT_EQ(Physics().OverlapSphere({0, 1, 0}, 1.0f, found), 1u); // down to the ground
}

TEST_F(Queries, UndefinedInputsMeetNothing) {
    Sphere("Ball", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, NAN}, hit));
    EXPECT_FALSE(Physics().Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    // A ray that begins inside a sphere has no entry point, so that sphere is not reported.
    EXPECT_FALSE(Physics().Raycast({0, 0, 5}, {0, 0, 1}, hit)); // starts inside
    // The list starts with an old null entry, which must not be counted as a find.
    std::vector<Collider*> found{nullptr};
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 5}, NAN, found), 0u);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 5}, -1.0f, found), 0u);
    // A radius of 0 is valid, unlike a negative one, and asks which colliders contain the point.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 5}, 0.0f, found), 1u);
}

TEST_F(Queries, OverlapFindsEveryShapeKind) {
    Add<BoxCollider>(Place("Box", {3, 0, 0}));
    Add<CapsuleCollider>(Place("Capsule", {-3, 0, 0}));
    Add<PlaneCollider>(Place("Ground", {0, -2, 0}));
    Add<MeshCollider>(Place("Mesh", {0, 0, 2.5f})).SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});
    std::vector<Collider*> found;
    // The box, the capsule and the mesh each come within 2.5 of the origin: 3 - 0.5 for the first
    // two and the triangle's face at z = 2.5. The ground is 2 away, so 2.6 reaches all four.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 2.6f, found), 4u); // box, capsule, mesh and ground
    // The radius equals the distance to the ground exactly, so touching counts as overlapping.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 2.0f, found), 1u); // the ground's surface
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 1.9f, found), 0u);
}

} // namespace
