#include "engine/data/Instantiate.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectLoader.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::SceneObject;

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        engine::LoadProject(runtime, FixtureProject());
        fire = runtime.GetSystem<engine::AssetDatabase>().Find<TestAsset>("Fire");
        bolt = runtime.GetSystem<engine::AssetDatabase>().FindPrefab("Bolt");
        Steps().clear();
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << a.x << " " << a.y << " " << a.z;
    }

    engine::Runtime runtime;
    TestAsset* fire = nullptr;
    const SceneObject* bolt = nullptr;
};

TEST_F(InstantiateTest, APrefabCloneKeepsItsTreeAndRedirectsInnerReferences) {
    SceneObject& holder = runtime.CreateObject("Holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& clone = engine::Instantiate(*bolt, &holder.GetTransform());

    EXPECT_EQ(clone.GetName(), "Bolt");
    EXPECT_EQ(clone.Tag(), "Projectile");
    EXPECT_EQ(clone.Layer(), 3);
    EXPECT_FALSE(clone.ActiveSelf()); // the template's active state
    EXPECT_EQ(clone.GetTransform().GetParent(), &holder.GetTransform());
    // Under a parent, the template's pose becomes the clone's local pose.
    EXPECT_EQ(clone.GetTransform().GetLocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(clone.GetTransform().GetLocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(clone.GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    ASSERT_EQ(clone.ChildCount(), 1u);
    SceneObject& tip = clone.Child(0);
    EXPECT_EQ(tip.GetName(), "Tip");
    EXPECT_EQ(tip.GetTransform().GetLocalPosition(), glm::vec3(0, 0, 1));

    Probe& root = *clone.GetComponent<Probe>();
    Probe& tipProbe = *tip.GetComponent<Probe>();
    EXPECT_EQ(root.hp, 5);
    EXPECT_EQ(root.target.Get(), &tip);
    EXPECT_EQ(root.buddy.Get(), &tipProbe);
    EXPECT_EQ(root.point.Get(), &tip.GetTransform());
    EXPECT_EQ(tipProbe.buddy.Get(), &root);
    EXPECT_EQ(root.asset.Get(), fire); // outside the tree: kept
    tipProbe.onHit.Invoke(3);          // bound to the clone's root, not the prefab's
    EXPECT_EQ(root.hits, std::vector<int32_t>{3});
    EXPECT_TRUE(bolt->GetComponent<Probe>()->hits.empty());

    // An inactive clone's creation steps wait for its first activation, then run before its enable steps.
    EXPECT_TRUE(Steps().empty());
    clone.SetActive(true);
    const std::vector<std::string> expected{"Awake Bolt hp=5", "Awake Tip hp=1", "OnEnable Bolt",
                                            "OnEnable Tip"};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(InstantiateTest, AnActiveLiveObjectClonedAtAPoseRunsItsStepsInsideTheCall) {
    SceneObject& original = runtime.CreateObject("Guard");
    original.GetTransform().SetLocalScale({3, 3, 3});
    original.GetTransform().SetLocalPosition({1, 1, 1});
    Probe& probe = original.AddComponent<Probe>();
    probe.hp = 9;
    probe.target = &original;
    probe.asset = fire;
    probe.hits = {1, 2};
    probe.runtimeCounter = 5;
    probe.SetEnabled(false);
    SceneObject& child = runtime.CreateObject("Eye", &original.GetTransform());
    child.SetTag("Sensor");
    child.SetLayer(4);
    child.AddComponent<Probe>().buddy = &probe;
    runtime.StepFrame();
    Steps().clear();

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    SceneObject& clone = engine::Instantiate(original, glm::vec3(5, 0, 0), turn);
    const std::vector<std::string> expected{"Awake Guard hp=9", "Awake Eye hp=0", "OnEnable Eye"};
    EXPECT_EQ(Steps(), expected);

    ExpectNear(clone.GetTransform().GetPosition(), {5, 0, 0});
    EXPECT_EQ(clone.GetTransform().GetLocalScale(), glm::vec3(3.0f));
    EXPECT_NEAR(glm::abs(glm::dot(clone.GetTransform().GetRotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(clone.GetTransform().GetParent(), nullptr);
    Probe& copy = *clone.GetComponent<Probe>();
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_EQ(copy.target.Get(), &clone);
    EXPECT_EQ(copy.asset.Get(), fire);
    EXPECT_TRUE(copy.hits.empty()); // run-time fields start at their defaults
    EXPECT_EQ(copy.runtimeCounter, 0);
    SceneObject& eye = clone.Child(0);
    EXPECT_EQ(eye.Tag(), "Sensor");
    EXPECT_EQ(eye.Layer(), 4);
    EXPECT_EQ(eye.GetComponent<Probe>()->buddy.Get(), &copy);
    EXPECT_EQ(probe.target.Get(), &original); // the template is untouched
}

TEST_F(InstantiateTest, PlacementsOfTheRoot) {
    SceneObject& parent = runtime.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({0, 0, 10});
    SceneObject& original = runtime.CreateObject("Thing", &parent.GetTransform());
    original.GetTransform().SetLocalPosition({1, 0, 0});

    SceneObject& atTemplate = engine::Instantiate(original);
    EXPECT_EQ(atTemplate.GetTransform().GetParent(), nullptr);
    ExpectNear(atTemplate.GetTransform().GetPosition(), {1, 0, 10});

    SceneObject& asRoot = engine::Instantiate(original, nullptr);
    ExpectNear(asRoot.GetTransform().GetPosition(), {1, 0, 0});

    SceneObject& under =
        engine::Instantiate(original, glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0), &parent.GetTransform());
    EXPECT_EQ(under.GetTransform().GetParent(), &parent.GetTransform());
    ExpectNear(under.GetTransform().GetPosition(), {0, 2, 0});
    ExpectNear(under.GetTransform().GetLocalPosition(), {0, 2, -10});
}

TEST_F(InstantiateTest, AComponentTemplateGivesItsCounterpart) {
    const Probe& tipProbe = *bolt->Child(0).GetComponent<Probe>();
    Probe& clone = engine::Instantiate(tipProbe, nullptr);
    EXPECT_EQ(clone.GetObject().GetName(), "Tip");
    EXPECT_EQ(clone.hp, 1);
    EXPECT_EQ(clone.GetObject().GetTransform().GetParent(), nullptr);
    EXPECT_EQ(clone.buddy.Get(), bolt->GetComponent<Probe>()); // outside the cloned tree: kept
}

class Unregistered : public engine::Component {};

TEST_F(InstantiateTest, AnUnregisteredComponentRefusesTheCloneAndMakesNothing) {
    SceneObject& original = runtime.CreateObject("Odd");
    original.AddComponent<Probe>();
    runtime.CreateObject("Child", &original.GetTransform()).AddComponent<Unregistered>();
    const size_t before = runtime.ObjectCount();
    EXPECT_THROW(engine::Instantiate(original), engine::InvalidOperationError);
    EXPECT_EQ(runtime.ObjectCount(), before);
}

} // namespace
} // namespace datatest
