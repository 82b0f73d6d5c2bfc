// Hit feedback: the damage numbers released from the normal and critical pools at the struck object, their
// text and placement, and the camera shake.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/ImpulseSource.h"
#include "engine/view/ViewSystem.h"
#include "src/combat/AfterEffects.h"
#include "src/combat/DamageTextBehaviour.h"
#include "src/core/ObjectPool.h"
#include "src/core/PooledObject.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using CORE::General::ObjectPool;
using CORE::General::PooledObject;
using Others::Projectile::DamageInfo;
using Others::Projectile::HitType;

// An AfterEffects with its two pools of numbers, an impulse source, the interface camera and a struck
// monster, as the gameplay scene holds them.
class HitFeedback : public ::testing::Test {
protected:
    // Builds the camera, the struck monster and the effects object for each test. The effects
    // object stays inactive until its three references are set, so nothing that runs at activation
    // meets them unset.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        engine::SceneObject& cameraObject = runtime.CreateObject("UI Camera");
        cameraObject.SetTag("UICamera");
        // A tilted camera differs from the identity rotation, so the facing check cannot pass on a
        // number that was never turned.
        cameraObject.GetTransform().SetEulerAngles({30.0f, 45.0f, 0.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        monster = &runtime.CreateObject("Monster").GetTransform();
        monster->SetPosition({4.0f, 1.5f, -2.0f});

        engine::SceneObject& effectsObject = runtime.CreateObject("AfterEffects");
        effectsObject.SetActive(false);
        effects = &effectsObject.AddComponent<AfterEffects>();
        shake = &effectsObject.AddComponent<engine::ImpulseSource>();
        testing_support::SetReference(*effects, "normaldamagePool",
                                      &MakePool("NormalDamage", HitType::NORMAL));
        testing_support::SetReference(*effects, "critdamagePool", &MakePool("CritDamage", HitType::CRIT));
        testing_support::SetReference(*effects, "impulseSource", shake);
        effectsObject.SetActive(true);
    }

    // A pool of one inactive number: a world-space canvas with its label, shown for a second.
    ObjectPool& MakePool(const std::string& name, HitType templateType, float randomizePos = 0.0f) {
        engine::SceneObject& number = runtime.CreateObject(name + "Text");
        // The template is inactive from the start, so Shown() does not count it among the released
        // numbers.
        number.SetActive(false);
        engine::Canvas& canvas = number.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::RenderMode::WorldSpace;
        engine::RectTransform& rect = engine::RequireRectTransform(number);
        // The label has to be the first child, because TextOf() reads the text from child 0.
        engine::Text& label =
            runtime.CreateObject("Label", &number.GetTransform()).AddComponent<engine::Text>();
        DamageTextBehaviour& text = number.AddComponent<DamageTextBehaviour>();
        testing_support::SetValue(text, "hitType", templateType);
        testing_support::SetReference(text, "damageTMP", &label);
        testing_support::SetReference(text, "canvas", &canvas);
        testing_support::SetReference(text, "instancetransform", &rect);
        testing_support::SetValue(text, "randomizePos", randomizePos);
        // One second of showing is why the tests step 1.1 seconds when they want the number back
        // in its pool.
        number.AddComponent<PooledObject>().lifeTime = 1.0f;

        engine::SceneObject& poolObject = runtime.CreateObject(name);
        // As with the effects object, size and template are set before the pool is activated, so
        // the pool starts up with both in place.
        poolObject.SetActive(false);
        ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
        testing_support::SetValue(pool, "poolSize", 1u);
        testing_support::SetReference(pool, "objectToPool", number.GetComponent<PooledObject>());
        poolObject.SetActive(true);
        return pool;
    }

    // The numbers standing out now, in the order they were released.
    std::vector<const DamageTextBehaviour*> Shown() const {
        std::vector<DamageTextBehaviour*> all;
        runtime.FindComponents(all);
        return {all.begin(), all.end()};
    }
    static std::string TextOf(const DamageTextBehaviour& number) {
        return number.GetTransform().GetChild(0)->GetObject().GetComponent<engine::Text>()->text;
    }
    DamageInfo Hit(HitType type, int32_t amount) const { return DamageInfo(type, amount, monster); }

    // Owns the objects the pointers below refer to; they are filled in by SetUp() and stay valid
    // for the whole test.
    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
    engine::Transform* monster = nullptr;
    AfterEffects* effects = nullptr;
    engine::ImpulseSource* shake = nullptr;
};

// The hit's type picks the pool and the template's own type picks the words. Anything but NORMAL
// goes to the critical pool here, so a HEAL of 5 reads "CRIT 5!". Zero and negative amounts are
// shown as they are, not skipped.
TEST_F(HitFeedback, ANumberShowsTheAmountWithTheWordsOfItsTemplateAtTheStruckObject) {
    const struct {
        const char* name;
        HitType hit;
        int32_t amount;
        const char* text;
    } cases[] = {
        {"critical", HitType::CRIT, 25, "CRIT 25!"},
        {"normal", HitType::NORMAL, 9, "9"},
        {"heal-typed, shown as critical", HitType::HEAL, 5, "CRIT 5!"},
        {"no damage", HitType::NORMAL, 0, "0"},
        {"negative", HitType::CRIT, -12, "CRIT -12!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        effects->SpawnDamageText(Hit(c.hit, c.amount));
        EXPECT_EQ(effects->latestDamage, c.amount);
        const std::vector<const DamageTextBehaviour*> shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(TextOf(*shown[0]), c.text);
        EXPECT_EQ(shown[0]->GetTransform().GetParent(), nullptr) << "no longer follows the monster";
        EXPECT_EQ(shown[0]->GetTransform().GetPosition(), monster->GetPosition()) << "randomizePos 0";
        EXPECT_EQ(shown[0]->GetObject().GetComponent<engine::Canvas>()->worldCamera.Get(), camera);
        runtime.StepSeconds(1.1); // back to its pool
        // An ASSERT, because a number left standing would break the count of one in the next row.
        ASSERT_TRUE(Shown().empty());
    }
}

// Separates the two choices: the CRIT hit still goes to the critical pool, but that pool now holds
// a NORMAL template, so 25 reads "25" and not "CRIT 25!". The swap after activation works because
// the pool reference is read when a number is spawned.
TEST_F(HitFeedback, TheWordsFollowTheTemplateNotTheHit) {
    testing_support::SetReference(*effects, "critdamagePool", &MakePool("PlainInCrit", HitType::NORMAL));
    effects->SpawnDamageText(Hit(HitType::CRIT, 25));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(TextOf(*Shown()[0]), "25");
}

// No frame is stepped between the two hits, so the first number is still out when the second is
// needed. The texts are there right after the calls, and the check relies on Shown() keeping the
// order of release.
TEST_F(HitFeedback, TwoHitsInOneFrameShowTheirOwnAmounts) {
    effects->SpawnDamageText(Hit(HitType::NORMAL, 9));
    effects->SpawnDamageText(Hit(HitType::NORMAL, 14)); // the pool grows by one for it
    const std::vector<const DamageTextBehaviour*> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(TextOf(*shown[0]), "9");
    EXPECT_EQ(TextOf(*shown[1]), "14");
}

// With the monster at (4, 1.5, -2) and a range of 0.5, x has to fall between 3.5 and 4.5 and z
// between -2.5 and -1.5, while y stays exactly 1.5.
TEST_F(HitFeedback, TheOffsetStaysWithinRandomizePosOnXAndZAtTheStruckHeight) {
    testing_support::SetReference(*effects, "normaldamagePool",
                                  &MakePool("Scattered", HitType::NORMAL, 0.5f));
    const glm::vec3 at = monster->GetPosition();
    bool movedOnX = false;
    for (int i = 0; i < 40; ++i) {
        effects->SpawnDamageText(Hit(HitType::NORMAL, i));
        // No frame is stepped in this loop, so the earlier numbers stay out, the pool grows, and
        // the last entry is the one just released.
        const glm::vec3 placed = Shown().back()->GetTransform().GetPosition();
        EXPECT_LE(std::abs(placed.x - at.x), 0.5f + 1e-6f);
        EXPECT_LE(std::abs(placed.z - at.z), 0.5f + 1e-6f);
        EXPECT_EQ(placed.y, at.y);
        // Guards against an offset that is always zero, which would pass the range checks above;
        // one sideways move in 40 releases is enough.
        movedOnX = movedOnX || placed.x != at.x;
    }
    EXPECT_TRUE(movedOnX);
}

// The pool holds one number, so the second showing reuses the first object. Taking the tag off the
// camera in between proves that the camera is kept and not searched for again.
TEST_F(HitFeedback, AReusedNumberKeepsTheCameraFoundAtItsFirstShowingAndFacesIt) {
    effects->SpawnDamageText(Hit(HitType::NORMAL, 3));
    runtime.StepFrame();
    const DamageTextBehaviour& number = *Shown()[0];
    // Facing means having the camera's own rotation, not looking towards its position. The
    // absolute value is needed because a quaternion and its negative are the same rotation and
    // give a dot product of 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(number.GetTransform().GetRotation(), camera->GetTransform().GetRotation())),
                1.0f, 1e-6f);
    runtime.StepSeconds(1.1);
    camera->GetObject().SetTag("Untagged"); // a second look-up would fail now
    effects->SpawnDamageText(Hit(HitType::NORMAL, 4));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], &number);
    EXPECT_EQ(TextOf(number), "4");
    runtime.StepFrame();
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "", false), 0);
}

// GetHitPlayer comes first, while no impulse is running, so a shake started by it would show. The
// two shakes then run side by side instead of one replacing the other, and an amount of 0 shakes
// as well as 999 does.
TEST_F(HitFeedback, TheShakeIgnoresTheHitAndGetHitPlayerChangesNothing) {
    engine::ViewSystem& view = runtime.GetSystem<engine::ViewSystem>();
    effects->GetHitPlayer(Hit(HitType::CRIT, 25));
    EXPECT_EQ(view.RunningImpulses(), 0u);
    EXPECT_EQ(effects->latestDamage, 0);
    effects->CameraShake(Hit(HitType::NORMAL, 0));
    effects->CameraShake(Hit(HitType::HEAL, 999));
    EXPECT_EQ(view.RunningImpulses(), 2u);
    runtime.StepFrame();
    EXPECT_GT(glm::length(view.ImpulseOffset()), 0.0f);
    // A little longer than the source's duration, so both impulses have run out and the offset is
    // exactly zero again, not just small.
    runtime.StepSeconds(shake->duration + 0.1);
    EXPECT_EQ(view.RunningImpulses(), 0u) << "the shake settles";
    EXPECT_EQ(view.ImpulseOffset(), glm::vec3(0.0f));
}

TEST_F(HitFeedback, AMissingPoolOrSourceIsAnErrorNamingTheField) {
    engine::SceneObject& bare = runtime.CreateObject("Bare");
    AfterEffects& unset = bare.AddComponent<AfterEffects>();
    // EXPECT_THROW checks the type alone, so the inner catch compares the message and throws the
    // error on for the outer check. The message names the component, the object and the field; the
    // hit is CRIT, so the field is critdamagePool.
    EXPECT_THROW(
        {
            try {
                unset.SpawnDamageText(Hit(HitType::CRIT, 1));
            } catch (const engine::MissingReferenceError& error) {
                EXPECT_STREQ(error.what(), "AfterEffects on 'Bare': critdamagePool is not set");
                throw;
            }
        },
        engine::MissingReferenceError);
    EXPECT_THROW(unset.CameraShake(Hit(HitType::NORMAL, 1)), engine::MissingReferenceError);
}

} // namespace
