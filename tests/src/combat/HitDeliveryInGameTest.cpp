// The shipped gameplay scene, headless: a basic shot released at a monster flies to it, strikes it once,
// takes the rolled amount off its health, shows that amount above it rising and fading, and shakes the
// camera, which settles.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/ui/Text.h"
#include "engine/view/ViewSystem.h"
#include "src/GameTypes.h"
#include "src/combat/AfterEffects.h"
#include "src/combat/DamageTextBehaviour.h"
#include "src/combat/ProjectileBehaviour.h"
#include "src/core/ObjectPool.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/support/ScratchFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Core::AI::BASE::Monster;

// The fixture loads the project and scene 1 into its own runtime in a fixed order: game types,
// project, scene, one stepped frame, and then the look-up of the player. The test steps the frames
// itself, so it can read the state in the very frame of the strike.
class HitsInGame : public ::testing::Test {
protected:
    HitsInGame() : runtime(Settings()) {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        game::RegisterGameTypes();
        engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
        runtime.LoadSceneNow(1);
        runtime.StepFrame();
        // The test checks this for null before using it, because gtest's ASSERT macros return from
        // the enclosing function and cannot be used in a constructor.
        player = runtime.FindObjectByName("Player");
    }
    // Static because the constructor's initializer list calls it while runtime is still being
    // built, so it must not read members.
    static engine::RuntimeSettings Settings() {
        engine::RuntimeSettings settings;
        settings.dataDirectory = testsupport::ScratchFolder("hits-in-game").string();
        return settings;
    }
    // The damage numbers standing now.
    std::vector<DamageTextBehaviour*> Numbers() const {
        // A number that went back to its pool is inactive and is not found here; the final check
        // for an empty list relies on that.
        std::vector<DamageTextBehaviour*> shown;
        runtime.FindComponents(shown);
        return shown;
    }

    engine::Runtime runtime;
    engine::SceneObject* player = nullptr;
};

TEST_F(HitsInGame, ABasicShotStrikesTheTargetOnceShowsItsAmountRisingAboveItAndShakesTheCamera) {
    ASSERT_NE(player, nullptr);
    const engine::SceneObject* prefab = engine::AssetDatabase::Current().FindPrefab("Goblin");
    ASSERT_NE(prefab, nullptr);
    const glm::vec3 ahead = player->GetTransform().GetPosition() + 5.0f * player->GetTransform().Forward();
    engine::SceneObject& goblin = engine::Instantiate(*prefab, ahead, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    goblin.SetActive(true); // kinds are stored inactive, for their spawn pools to show them
    runtime.StepFrames(2);
    Monster* monster = goblin.GetComponent<Monster>();
    ASSERT_NE(monster, nullptr);
    Brain* brain = player->GetComponent<Brain>();
    ASSERT_NE(brain, nullptr);
    // Called directly so that the target is settled before the release, since the shot takes its
    // aim as it leaves the pool.
    brain->UpdateNerastMonster();
    ASSERT_EQ(brain->CurrentTarget().Get(), monster) << "the nearest monster is the player's target";
    const float healthBefore = monster->currenthealth;
    ASSERT_GT(healthBefore, 0.0f);

    // What the spell caster's basic-shot release does: one shot from the pool under the left hand.
    auto* pool = runtime.FindObjectByName("BasicShotPool")->GetComponent<CORE::General::ObjectPool>();
    engine::Transform* hand = player->GetTransform().Find("LeftHandRoot");
    ASSERT_NE(hand, nullptr);
    pool->Release(*hand);
    std::vector<Others::Projectile::ProjectileBehaviour*> flying;
    runtime.FindComponents(flying);
    ASSERT_EQ(flying.size(), 1u);
    Others::Projectile::ProjectileBehaviour& basicShot = *flying[0];
    EXPECT_EQ(basicShot.Target, monster->bonePoint) << "aimed at the target";

    engine::ViewSystem& view = runtime.GetSystem<engine::ViewSystem>();
    int frames = 0;
    // Stops in the first frame in which health differs, so the checks below see the strike's own
    // frame. The cap keeps a miss from looping forever; the strike has to land within 119 steps,
    // as a count of 120 fails the check that follows.
    while (monster->currenthealth == healthBefore && frames < 120) {
        runtime.StepFrame();
        ++frames;
    }
    ASSERT_LT(frames, 120) << "the shot reached the monster";
    // The shot is already back in its pool here, but the object lives on and still holds the roll
    // of its strike.
    const int32_t amount = basicShot.damageInfo.Amount;
    EXPECT_GT(amount, 0);
    EXPECT_EQ(monster->currenthealth, healthBefore - static_cast<float>(amount));
    EXPECT_FALSE(basicShot.GetObject().ActiveSelf()) << "a one-shot goes back at its strike";
    EXPECT_EQ(runtime.FindFirstComponent<AfterEffects>()->latestDamage, amount);

    const std::vector<DamageTextBehaviour*> numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u);
    const engine::Text* label =
        numbers[0]->GetTransform().GetChild(0)->GetObject().GetComponent<engine::Text>();
    const bool critical = basicShot.damageInfo.HitType != Others::Projectile::HitType::NORMAL;
    // The roll decides which form is right, so both are accepted: an amount of 12 reads "12" for a
    // normal hit and "CRIT 12!" for the other hit types.
    EXPECT_EQ(label->text, critical ? "CRIT " + std::to_string(amount) + "!" : std::to_string(amount));
    const glm::vec3 placed = numbers[0]->GetTransform().GetPosition();
    const glm::vec3 struck = goblin.GetTransform().GetPosition();
    // The number may be scattered sideways, so x and z get half a unit of room. Height is checked
    // on the label instead, because the label is what the animation moves.
    EXPECT_LE(std::abs(placed.x - struck.x), 0.5f);
    EXPECT_LE(std::abs(placed.z - struck.z), 0.5f);
    const float shownAt = label->GetTransform().GetPosition().y;
    EXPECT_GT(shownAt, struck.y + 1.5f) << "shown above the monster";
    EXPECT_GT(view.RunningImpulses(), 0u);
    // The impulse is already running, but the camera offset is read after one more frame has been
    // stepped.
    runtime.StepFrame();
    EXPECT_GT(glm::length(view.ImpulseOffset()), 0.0f) << "the camera shakes";
    // The template's animator plays its rise: up while it stands, fading out before it goes back.
    runtime.StepFrames(20);
    const float risen = label->GetTransform().GetPosition().y;
    EXPECT_GT(risen, shownAt + 0.3f) << "the number rises";
    EXPECT_FLOAT_EQ(label->color.w, 1.0f) << "fully shown at first";
    // The second sample is taken 41 frames after the strike (1 + 20 + 20), against 21 for the
    // first, so the two show the rise going on while the alpha has begun to drop.
    runtime.StepFrames(20);
    EXPECT_GT(label->GetTransform().GetPosition().y, risen);
    EXPECT_LT(label->color.w, 0.7f) << "and fades near its end";

    runtime.StepSeconds(1.0);
    EXPECT_EQ(view.RunningImpulses(), 0u);
    EXPECT_EQ(view.ImpulseOffset(), glm::vec3(0.0f)) << "and settles";
    EXPECT_TRUE(Numbers().empty()) << "the number went back to its pool";
    // The extra second also gives a second strike time to happen; it would leave health below the
    // value reached after the first one.
    EXPECT_EQ(monster->currenthealth, healthBefore - static_cast<float>(amount)) << "struck once";
}

} // namespace
