/*
 * Checks that an animation handler turns its configured parameter names into integer keys which
 * the animator accepts in place of those names. The test fills the names while the handler's
 * object is inactive, activates it so that the creation step computes the keys, then writes
 * through a key and reads back by name. A subclass with one more name shows that an override can
 * call the base first and add its own key. Names and keys are separate state: a new name counts
 * after InitializeHashs has run again.
 */
#include "src/core/AnimationHandler.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A handler with one name of its own, hashed after the base's, as the player's handler extends it.
class ExtendedHandler : public AnimationHandler {
public:
    void InitializeHashs() override {
        AnimationHandler::InitializeHashs();
        // Copies the base's key as it stands right after the base call, so the test can check it
        // apart from DeathHash itself.
        deathKeyWhenOwnRan = DeathHash;
        OwnHash = engine::Animator::StringToHash(ownName);
    }
    std::string ownName = "Cast";
    int32_t OwnHash = 0;
    int32_t deathKeyWhenOwnRan = 0;
};

// An animator whose float parameters carry every name the test gives the handler, the empty one included.
std::unique_ptr<engine::AnimatorController> ControllerWith(const std::vector<std::string>& names) {
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->SetName("Hero");
    for (const std::string& name : names) {
        controller->parameters.push_back({name, engine::AnimatorParameterType::Float, 0.0f, 0, false});
    }
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {engine::AnimatorState{}};
    layer.states[0].name = "Idle";
    controller->layers = {layer};
    return controller;
}

// True when a value set through the key is the one the animator's parameter of that name reads.
::testing::AssertionResult Addresses(engine::Animator& animator, int32_t key, const std::string& name) {
    // One more than the present value is sure to differ from it, so a key that misses the
    // parameter leaves the old value behind and fails the comparison. "Attack" is checked under
    // two keys: the first takes it from 0 to 1, the second from 1 to 2.
    const float changed = animator.GetFloat(name) + 1.0f;
    animator.SetFloat(key, changed);
    if (animator.GetFloat(name) == changed) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the key does not address the parameter '" << name << "'";
}

TEST(AnimationHandler, HashesEachNameIntoTheKeyOfTheAnimatorsParameterOnCreation) {
    testing_support::RegisterTestType<ExtendedHandler, AnimationHandler>("ExtendedHandler");
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    const auto controller = ControllerWith({"Attack", "Idle", "Move", "Speed", "", "Cast", "Rest"});
    engine::SceneObject& object = runtime.CreateObject("Player");
    engine::Animator& animator = object.AddComponent<engine::Animator>();
    animator.controller = controller.get();
    // Adding the handler to an active object would run its creation step before the names below
    // are set.
    object.SetActive(false);
    ExtendedHandler& handler = object.AddComponent<ExtendedHandler>();
    handler.animator = &animator;
    const std::pair<const char*, const char*> names[] = {
        {"basicShotName", "Attack"}, {"idleName", "Idle"}, {"moveName", "Move"},
        {"speedName", "Speed"},      {"deathName", ""},    {"basicattackSpeed", "Attack"},
    };
    for (const auto& [field, name] : names) {
        testing_support::SetValue(handler, field, std::string(name));
    }
    // Must stay in the order of the names above, because the loop after activation pairs the two
    // arrays by index.
    const int32_t* keys[] = {&handler.BasicShotHash, &handler.IdleHash,  &handler.MoveHash,
                             &handler.SpeedHash,     &handler.DeathHash, &handler.basicattackSpeedHash};
    for (const int32_t* key : keys) {
        EXPECT_EQ(*key, 0) << "no key before the creation step";
    }

    object.SetActive(true);
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_TRUE(Addresses(animator, *keys[i], names[i].second)) << names[i].first;
    }
    EXPECT_TRUE(Addresses(animator, handler.deathKeyWhenOwnRan, "")) << "the base's keys come first";
    EXPECT_TRUE(Addresses(animator, handler.OwnHash, "Cast"));
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "parameter", false), 0);

    // Later changes of the names are not followed until the keys are computed again.
    testing_support::SetValue(handler, "idleName", std::string("Rest"));
    EXPECT_TRUE(Addresses(animator, handler.IdleHash, "Idle"));
    // "Rest" has been a parameter of the controller from the start, so the recomputed key has
    // something to address.
    handler.InitializeHashs();
    EXPECT_TRUE(Addresses(animator, handler.IdleHash, "Rest"));
}

} // namespace
