/*
 * Checks when objects are told that a trigger and another collider have begun to touch, and in
 * what order. Each test places overlapping or moving colliders, adds recorders that note the name
 * of whatever entered, steps the scene and compares the whole list, so a missing, repeated or
 * misplaced enter fails. A table of cases covers which pairs report at all. The flow tests cover
 * what happens over time: leaving and coming back, changed settings, and listeners that alter the
 * scene or throw during the call.
 */
#include "PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physics_test::ContactRecorder;

namespace {

// What the second object is in a case. SolidAgainstSolid differs from the rest in that it also
// makes the first object solid, leaving no trigger in the pair.
enum class Other { DynamicBody, KinematicBody, NoBody, Trigger, Disabled, Inactive, SolidAgainstSolid };

struct ContactCase {
    const char* name;
    bool triggerHasBody;
    Other other;
    bool expectContact;
};

// gtest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const ContactCase& c, std::ostream* out) {
    *out << c.name;
}

// The scene fixture is already a gtest Test, so just the parameter interface is mixed in;
// TestWithParam would bring a second Test base.
class TriggerContact : public physics_test::PhysicsScene,
                       public ::testing::WithParamInterface<ContactCase> {};

TEST_P(TriggerContact, ReportsEnterToBothObjectsOnce) {
    const ContactCase& c = GetParam();
    SceneObject& trigger = Place("Trigger", {0, 0, 0});
    Add<SphereCollider>(trigger).SetIsTrigger(c.other != Other::SolidAgainstSolid);
    if (c.triggerHasBody) {
        Add<RigidBody>(trigger).SetUseGravity(false);
    }
    auto& triggerLog = Add<ContactRecorder>(trigger);

    SceneObject& other = Place("Other", {0.5f, 0, 0});
    auto& box = Add<BoxCollider>(other);
    box.SetIsTrigger(c.other == Other::Trigger);
    // The other kinds leave this object without a body, so the box stands in the scene as a bare
    // collider.
    if (c.other == Other::DynamicBody || c.other == Other::KinematicBody) {
        auto& body = Add<RigidBody>(other);
        body.SetUseGravity(false);
        body.SetIsKinematic(c.other == Other::KinematicBody);
    }
    auto& otherLog = Add<ContactRecorder>(other);
    // Disabled turns off the collider alone, Inactive the whole object. Both happen before the
    // first step, so the pair never had a chance to touch.
    if (c.other == Other::Disabled) {
        box.SetEnabled(false);
    }
    if (c.other == Other::Inactive) {
        other.SetActive(false);
    }

    // One frame could show an enter; thirty also show one that is wrongly repeated while the two
    // stay overlapped.
    runtime.StepFrames(30);
    const std::vector<std::string> none;
    EXPECT_EQ(triggerLog.entered, c.expectContact ? std::vector<std::string>{"Other"} : none);
    EXPECT_EQ(otherLog.entered, c.expectContact ? std::vector<std::string>{"Trigger"} : none);
    EXPECT_EQ(Errors(), 0);
}

// Two rows give neither object a body and still expect a contact, so a trigger must not depend on
// one. The names become part of the test names, which gtest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerContact,
    ::testing::Values(ContactCase{"BodyTriggerMeetsDynamicBody", true, Other::DynamicBody, true},
                      ContactCase{"BodyTriggerMeetsKinematicBody", true, Other::KinematicBody, true},
                      ContactCase{"BodyTriggerMeetsColliderWithoutBody", true, Other::NoBody, true},
                      ContactCase{"TriggerWithoutBodyMeetsColliderWithoutBody", false, Other::NoBody, true},
                      ContactCase{"TriggerMeetsTrigger", false, Other::Trigger, true},
                      ContactCase{"DisabledColliderGivesNone", true, Other::Disabled, false},
                      ContactCase{"InactiveObjectGivesNone", true, Other::Inactive, false},
                      ContactCase{"SolidCollidersGiveNone", true, Other::SolidAgainstSolid, false}),
    [](const auto& info) { return std::string(info.param.name); });

class TriggerContactFlow : public physics_test::PhysicsScene {};

TEST_F(TriggerContactFlow, ObjectSwitchedOffByAnEarlierContactGetsNoLaterOne) {
    // The monster is made first, so its pairs come first: (monster, first shot), then (monster, second shot).
    SceneObject& monster = Place("Monster", {0, 0, 0});
    Add<BoxCollider>(monster);
    auto& monsterLog = Add<ContactRecorder>(monster);
    monsterLog.onEnter = [&](Collider&) {
        monster.SetActive(false);
    };
    std::vector<ContactRecorder*> shotLogs;
    for (const float x : {-0.6f, 0.6f}) { // both inside the monster, not inside each other
        SceneObject& shot = Place(x < 0.0f ? "Shot1" : "Shot2", {x, 0, 0});
        Add<SphereCollider>(shot).SetIsTrigger(true);
        Add<RigidBody>(shot).SetUseGravity(false);
        shotLogs.push_back(&Add<ContactRecorder>(shot));
    }

    runtime.StepFrames(2);
    // The first enter switches the monster off, so its pair with Shot2, found in the same step,
    // must be dropped when its turn comes.
    EXPECT_EQ(monsterLog.entered, std::vector<std::string>{"Shot1"});
    // The monster went inactive inside its own call, so neither shot hears of it.
    EXPECT_TRUE(shotLogs[0]->entered.empty());
    EXPECT_TRUE(shotLogs[1]->entered.empty());
}

TEST_F(TriggerContactFlow, FlyingTriggerEntersEachColliderOnceAndAgainAfterLeaving) {
    SceneObject& wallA = Place("A", {3, 0, 0});
    Add<BoxCollider>(wallA);
    SceneObject& wallB = Place("B", {6, 0, 0});
    Add<BoxCollider>(wallB);
    SceneObject& shot = Place("Shot", {0, 0, 0});
    Add<SphereCollider>(shot).SetIsTrigger(true);
    auto& body = Add<RigidBody>(shot);
    body.SetUseGravity(false);
    // At 10 a second the shot is near x 10 after one second, past A at 3 and B at 6. As a trigger
    // it is not stopped by either wall.
    body.AddForce({10, 0, 0}, ForceMode::VelocityChange);
    auto& log = Add<ContactRecorder>(shot);

    runtime.StepSeconds(1.0);
    EXPECT_EQ(log.entered, (std::vector<std::string>{"A", "B"}));

    // Back through A: a second enter, since it left it in between.
    body.SetVelocity({-10, 0, 0});
    // 0.8 s at -10 takes it back from about 10 to about 2, so it meets B first and then A.
    runtime.StepSeconds(0.8);
    EXPECT_EQ(log.entered, (std::vector<std::string>{"A", "B", "B", "A"}));
}

TEST_F(TriggerContactFlow, ReEnabledColliderEntersAgainWhileStillInside) {
    SceneObject& zone = Place("Zone", {0, 0, 0});
    Add<BoxCollider>(zone).SetIsTrigger(true);
    SceneObject& visitor = Place("Visitor", {0, 0, 0});
    auto& sphere = Add<SphereCollider>(visitor);
    auto& log = Add<ContactRecorder>(visitor);

    runtime.StepFrames(5);
    // Nothing moves in this test: switching the collider off is what ends the contact, and
    // switching it on begins a new one. Changed settings, in the next test, must not count that
    // way.
    sphere.SetEnabled(false);
    runtime.StepFrames(5);
    sphere.SetEnabled(true);
    runtime.StepFrames(5);
    EXPECT_EQ(log.entered, (std::vector<std::string>{"Zone", "Zone"}));
}

TEST_F(TriggerContactFlow, SettingsChangedWhileInsideGiveNoSecondEnter) {
    // Each change below takes the object out of the simulation and puts it back, which makes Bullet forget
    // the pair's contact; the pair still touches, so it is not a new one.
    SceneObject& zone = Place("Zone", {0, 0, 0});
    Add<BoxCollider>(zone).SetIsTrigger(true);
    SceneObject& visitor = Place("Visitor", {0, 0, 0});
    Add<SphereCollider>(visitor);
    auto& body = Add<RigidBody>(visitor);
    body.SetUseGravity(false);
    auto& log = Add<ContactRecorder>(visitor);
    runtime.StepFrames(3);
    body.SetMass(2.0f);
    runtime.StepFrames(3);
    body.SetIsKinematic(true);
    runtime.StepFrames(3);
    // Scaling changes the shape's size, a third way to have the object put back into the
    // simulation, after mass and kinematic.
    visitor.GetTransform().SetLocalScale(glm::vec3(1.5f));
    runtime.StepFrames(3);
    EXPECT_EQ(log.entered, std::vector<std::string>{"Zone"});

    // Out of it and back in is a new contact.
    visitor.GetTransform().SetPosition({10, 0, 0});
    // The frames out here are needed for the leaving to be noticed; moved away and back between
    // two steps, the visitor would seem never to have left.
    runtime.StepFrames(3);
    visitor.GetTransform().SetPosition({0, 0, 0});
    runtime.StepFrames(3);
    EXPECT_EQ(log.entered, (std::vector<std::string>{"Zone", "Zone"}));
}

TEST_F(TriggerContactFlow, ContactsBegunInOneStepComeInTheOrderOfTheColliders) {
    // The visitors come near the zone (boxes overlapping, surfaces apart) in the reverse of the order they
    // were made in, so Bullet meets their pairs in that order; then all step in at once.
    SceneObject& zone = Place("Zone", {0, 0, 0});
    auto& box = Add<BoxCollider>(zone);
    box.SetSize({1, 1, 10});
    box.SetIsTrigger(true);
    auto& log = Add<ContactRecorder>(zone);
    std::vector<SceneObject*> visitors;
    for (int i = 0; i < 5; ++i) {
        // Parked at x 20 to 32, far from the zone, so that no pair exists before the approach
        // below.
        SceneObject& visitor = Place("Visitor" + std::to_string(i), {20.0f + 3.0f * i, 0, 0});
        Add<SphereCollider>(visitor).SetRadius(0.2f);
        visitors.push_back(&visitor);
    }
    // Gives z from -3 to 3, within the zone's half length of 5. The spacing of 1.5 keeps spheres
    // of radius 0.2 off each other.
    auto z = [](int i) {
        return -3.0f + 1.5f * i;
    };
    Steps(1);
    for (int i = 4; i >= 0; --i) {
        // The zone's face is at x 0.5 and the sphere's near side at 0.73 - 0.2 = 0.53, a gap of
        // 0.03. One step for each visitor makes their pairs form one by one, from 4 down to 0.
        visitors[i]->GetTransform().SetPosition({0.73f, 0, z(i)});
        Steps(1);
    }
    EXPECT_TRUE(log.entered.empty());
    for (int i = 0; i < 5; ++i) {
        // At 0.3 the near side is at 0.1, well inside the face. All five move before the single
        // step, so their contacts begin together and just the ordering decides who is reported
        // first.
        visitors[i]->GetTransform().SetPosition({0.3f, 0, z(i)});
    }
    Steps(1);
    EXPECT_EQ(log.entered,
              (std::vector<std::string>{"Visitor0", "Visitor1", "Visitor2", "Visitor3", "Visitor4"}));
}

TEST_F(TriggerContactFlow, ListenerMayMoveReparentAndDestroyObjects) {
    SceneObject& zone = Place("Zone", {0, 0, 0});
    Add<BoxCollider>(zone).SetIsTrigger(true);
    SceneObject& holder = Place("Holder", {50, 0, 0});
    std::vector<SceneObject*> visitors;
    for (int i = 0; i < 3; ++i) {
        SceneObject& visitor = Place("Visitor" + std::to_string(i), {0.1f * i, 0, 0});
        Add<SphereCollider>(visitor);
        visitors.push_back(&visitor);
    }
    auto& log = Add<ContactRecorder>(zone);
    // Runs while the step's contacts are still being reported, so each change here hits objects
    // whose own report may be yet to come. Visitor0 destroys Visitor1 before its turn; Visitor1
    // and Visitor2 are then re-parented in their own calls.
    log.onEnter = [&](Collider& other) {
        SceneObject& object = other.GetObject();
        if (&object == visitors[0]) {
            object.GetTransform().SetPosition({100, 0, 0});
            runtime.Destroy(*visitors[1]);
        } else {
            object.GetTransform().SetParent(&holder.GetTransform());
        }
    };

    runtime.StepFrames(10);
    // Destroyed objects still stand until the end of their frame, so all three are reported once.
    EXPECT_EQ(log.entered.size(), 3u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TriggerContactFlow, ErrorInOneListenerIsLoggedAndTheRestStillHear) {
    class Thrower : public Component {
    public:
        void OnTriggerEnter(Collider&) override { throw ArgumentError("listener failed"); }
    };
    SceneObject& zone = Place("Zone", {0, 0, 0});
    Add<BoxCollider>(zone).SetIsTrigger(true);
    // Added before the recorder on the same object, so the recorder's entry shows that the throw
    // did not cut off the zone's other components.
    Add<Thrower>(zone);
    auto& log = Add<ContactRecorder>(zone);
    SceneObject& visitor = Place("Visitor", {0, 0, 0});
    Add<SphereCollider>(visitor);

    runtime.StepFrames(3);
    EXPECT_EQ(log.entered, std::vector<std::string>{"Visitor"});
    // One contact gives one call and so one logged error, with the exception's type in front of
    // its text. The usual check for no errors is left out, since this one is expected.
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "ArgumentError: listener failed"), 1);
}

} // namespace
