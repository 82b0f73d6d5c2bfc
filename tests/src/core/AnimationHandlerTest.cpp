#include "src/core/AnimationHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A handler with one name of its own, hashed after the base's, as the player's handler extends it.
class ExtendedHandler : public AnimationHandler {
public:
    void InitializeHashs() override {
        AnimationHandler::InitializeHashs();
        deathKeyWhenOwnRan = DeathHash;
        OwnHash = engine::Animator::StringToHash(ownName);
    }
    std::string ownName = "Cast";
    int32_t OwnHash = 0;
    int32_t deathKeyWhenOwnRan = 0;
};

TEST(AnimationHandler, HashesEachNameIntoItsKeyOnCreation) {
    testing_support::RegisterTestType<ExtendedHandler, AnimationHandler>("ExtendedHandler");
    engine::Runtime runtime;
    engine::SceneObject& object = runtime.CreateObject("Player");
    object.SetActive(false);
    ExtendedHandler& handler = object.AddComponent<ExtendedHandler>();
    const std::pair<const char*, const char*> names[] = {
        {"basicShotName", "Attack"}, {"idleName", "Idle"}, {"moveName", "Move"},
        {"speedName", "Speed"},      {"deathName", ""},    {"basicattackSpeed", "Attack"},
    };
    for (const auto& [field, name] : names) {
        testing_support::SetValue(handler, field, std::string(name));
    }
    const int32_t* keys[] = {&handler.BasicShotHash, &handler.IdleHash,  &handler.MoveHash,
                             &handler.SpeedHash,     &handler.DeathHash, &handler.basicattackSpeedHash};
    for (const int32_t* key : keys) {
        EXPECT_EQ(*key, 0) << "no key before the creation step";
    }

    object.SetActive(true);
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(*keys[i], engine::Animator::StringToHash(names[i].second)) << names[i].first;
    }
    EXPECT_EQ(handler.BasicShotHash, handler.basicattackSpeedHash) << "equal names, equal keys";
    EXPECT_EQ(handler.deathKeyWhenOwnRan, engine::Animator::StringToHash("")) << "the base's keys come first";
    EXPECT_EQ(handler.OwnHash, engine::Animator::StringToHash("Cast"));

    // Later changes of the names are not followed until the keys are computed again.
    testing_support::SetValue(handler, "idleName", std::string("Rest"));
    EXPECT_EQ(handler.IdleHash, engine::Animator::StringToHash("Idle"));
    handler.InitializeHashs();
    EXPECT_EQ(handler.IdleHash, engine::Animator::StringToHash("Rest"));
}

} // namespace
