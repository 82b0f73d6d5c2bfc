// The player's body: hits and the death mark, the revival, the heads-up display and the level-up banner.
#include "src/player/PlayerDefinition.h"

#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "src/combat/IHitInfo.h"
#include "src/player/PlayerEventHandler.h"
#include "tests/src/core/SerializedFields.h"
#include "tests/src/player/PlayerBodyFixture.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Core::Player::PlayerDefinition;
using Core::Player::PlayerEventHandler;
using testing_support::SetReference;

// What strikes the player: the hit record and the effect to play, as a monster's caster carries them.
struct Striker : IHitInfo {};

// Builds a player with body, event handler and display around the record of the base fixture, and
// brings it through creation and its first frame, so each test starts with full health and a
// filled display.
class PlayerDefinitionTest : public playertest::PlayerBodyFixture {
protected:
    // The order matters: the object is switched off while components are added and references set,
    // so that nothing is created with empty references. Switching it on loads or makes the save,
    // and the frame after it runs Define, which reads the record.
    void SetUp() override {
        PlayerBodyFixture::SetUp();
        // Must be set before the player is switched on, because the health bonus is worked out
        // then. 5 * 20.14 = 100.7 makes truncation visible where a round number would not.
        bonuses[0]->MultiplierForEachStat = 20.14f; // 5 points: 100.7 health, truncated to 100
        player.SetActive(false);
        definition = &player.AddComponent<PlayerDefinition>();
        handler = &player.AddComponent<PlayerEventHandler>();
        SetReference(*definition, "playerData", &record);
        SetReference(*definition, "bonePoint",
                     &runtime.CreateObject("Bone", &player.GetTransform()).GetTransform());
        for (const char* bar : {"healthBar", "xpBar"}) {
            engine::Image& image = Child<engine::Image>(bar);
            image.type = engine::ImageType::Filled;
            SetReference(*definition, bar, &image);
        }
        for (const char* label : kLabels) {
            SetReference(*definition, label, &Child<engine::Text>(label));
        }
        banner = &runtime.CreateObject("LevelUpBanner", &player.GetTransform());
        // Hidden from the start, so a visible banner in a test is the work of LevelUpEffect.
        banner->SetActive(false);
        SetReference(*definition, "leveupobj", banner);
        player.SetActive(true); // creation: the save is loaded or made
        runtime.StepFrame();    // first frame: Define
    }

    template <typename T>
    T& Child(const std::string& name) {
        return runtime.CreateObject(name, &player.GetTransform()).AddComponent<T>();
    }
    // Reads a label through the reflected field of that name, which reaches members the class does
    // not expose. The cast is unchecked: the name must belong to a Handle<Text> field that has
    // been set, or the behaviour is undefined.
    const std::string& Label(const char* field) {
        return static_cast<engine::Text*>(
                   static_cast<engine::Handle<engine::Text>*>(
                       testing_support::SerializedField(*definition, field).address(definition))
                       ->Get())
            ->text;
    }
    // Same unchecked access as Label, here for the Handle<Image> fields.
    float Fill(const char* field) {
        const auto* bar = static_cast<engine::Handle<engine::Image>*>(
            testing_support::SerializedField(*definition, field).address(definition));
        return (*bar)->ShownFill();
    }

    // Each name serves twice, as the serialized field to set and as the name of the child object
    // made for it.
    static constexpr const char* kLabels[] = {"tmpCurrentHealth", "tmpExactHealth", "tmpcurrentXp",
                                              "tmprequiredXp",    "tmpName",        "tmpCombatPower",
                                              "tmpLevel",         "leveleffecttext"};
    // Created while the fixture is constructed, which works because the base with its runtime is
    // built first. The pointers below stay null until SetUp.
    engine::SceneObject& player = runtime.CreateObject("Player");
    PlayerDefinition* definition = nullptr;
    PlayerEventHandler* handler = nullptr;
    engine::SceneObject* banner = nullptr;
};

// The 100.7 of the bonus arrives as 100 in both health numbers, and the labels show whole numbers.
TEST_F(PlayerDefinitionTest, TheFirstFrameFillsHealthAndTheDisplayFromTheRecord) {
    EXPECT_EQ(definition->exactHealth(), 100);
    EXPECT_EQ(definition->currentHealth, 100);
    EXPECT_EQ(definition->Instancetransform.Get(), &player.GetTransform());
    EXPECT_FLOAT_EQ(Fill("healthBar"), 1.0f);
    EXPECT_EQ(Label("tmpExactHealth"), "100");
    EXPECT_EQ(Label("tmpCurrentHealth"), "100");
    EXPECT_EQ(Label("tmpName"), "Hero");
    EXPECT_EQ(Label("tmpLevel"), "1");
    EXPECT_EQ(Label("tmpCombatPower"), std::to_string(record.CombatPower));
    EXPECT_EQ(Label("tmprequiredXp"), "100");
    EXPECT_EQ(Label("tmpcurrentXp"), "0");
}

// Reaching exactly zero is death: 100 - 40 = 60 leaves the player alive with the bar at 0.6, and
// another 60 kills. Health is not clamped, so a further 25 gives -25 in the value and its label,
// while the bar stops at 0.
TEST_F(PlayerDefinitionTest, DamageEqualToTheHealthKillsAndFurtherHitsGoBelowZero) {
    handler->ApplyTakenDamage(40);
    EXPECT_FALSE(definition->isDead);
    EXPECT_FLOAT_EQ(Fill("healthBar"), 0.6f);
    handler->ApplyTakenDamage(60);
    EXPECT_EQ(definition->currentHealth, 0);
    EXPECT_TRUE(definition->isDead);
    EXPECT_EQ(Label("tmpCurrentHealth"), "0");
    handler->ApplyTakenDamage(25);
    EXPECT_EQ(definition->currentHealth, -25);
    EXPECT_TRUE(definition->isDead);
    EXPECT_FLOAT_EQ(Fill("healthBar"), 0.0f);
    EXPECT_EQ(Label("tmpCurrentHealth"), "-25");
    EXPECT_EQ(Label("tmpExactHealth"), "100") << "only a refresh of the whole display writes it";
}

TEST_F(PlayerDefinitionTest, ReviewRestoresTheTruncatedHealthBonusAndItsLabel) {
    handler->ApplyTakenDamage(250);
    ASSERT_TRUE(definition->isDead);
    StatNamed("Vitality").point(6); // 120.84 after a level-up's growth
    definition->Review();
    EXPECT_FALSE(definition->isDead);
    EXPECT_EQ(definition->currentHealth, 120);
    EXPECT_EQ(definition->exactHealth(), 120);
    EXPECT_FLOAT_EQ(Fill("healthBar"), 1.0f);
    EXPECT_EQ(Label("tmpExactHealth"), "120");
    EXPECT_EQ(Label("tmpCurrentHealth"), "120");
}

// The event's amount of 500 is ignored. The display reads 25 of 100 from the record, so the record
// has to be updated before this is called.
TEST_F(PlayerDefinitionTest, TheExperienceDisplayShowsTheRecordWhateverItIsGiven) {
    record.currentXP = 25;
    definition->UpdateXpUI(MonsterDeadInfo(500, glm::vec3(3.0f)));
    EXPECT_FLOAT_EQ(Fill("xpBar"), 0.25f);
    EXPECT_EQ(Label("tmpcurrentXp"), "25");
    EXPECT_EQ(Label("tmprequiredXp"), "100");
}

TEST_F(PlayerDefinitionTest, TheBannerHides2000MsAfterEachShowingAndShowsTheLatestLevel) {
    record.LevelUp();
    definition->LevelUpEffect();
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(Label("leveleffecttext"), "Level Up 2");
    runtime.StepSeconds(0.9);
    record.LevelUp();
    definition->LevelUpEffect();
    EXPECT_EQ(Label("leveleffecttext"), "Level Up 3");
    runtime.StepSeconds(1.0);
    EXPECT_TRUE(banner->ActiveSelf());
    runtime.StepSeconds(0.15);
    EXPECT_FALSE(banner->ActiveSelf()) << "the first showing's wait ends";
    // Shown again by hand, because the banner is already hidden and the end of the second wait
    // would otherwise leave no trace.
    banner->SetActive(true);
    runtime.StepSeconds(0.8);
    EXPECT_TRUE(banner->ActiveSelf());
    runtime.StepSeconds(0.1);
    EXPECT_FALSE(banner->ActiveSelf()) << "the second showing's wait ends too";
}

// The effect on the striker is a template: a hit makes a copy under the bone, keeps the template's
// local offset there and plays it.
TEST_F(PlayerDefinitionTest, AHitPlaysTheStrikersEffectUnderTheBonePoint) {
    engine::SceneObject& effectTemplate = runtime.CreateObject("Spark");
    effectTemplate.SetActive(false);
    engine::ParticleEffect& effect = effectTemplate.AddComponent<engine::ParticleEffect>();
    // Starting on its own is turned off, so a playing copy proves that the hit started it.
    effect.playOnAwake = false;
    effectTemplate.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.5f, 0.0f));
    Striker striker;
    striker.damageInfo.Amount = 30;
    striker.onhitFx = &effect;

    engine::Task<> hit = handler->GetHit(striker);
    // The task is finished on return, so the checks below need no frame in between.
    EXPECT_TRUE(hit.IsDone());
    EXPECT_EQ(definition->currentHealth, 70);
    const engine::Transform& bone = *definition->bonePoint;
    ASSERT_EQ(bone.ChildCount(), 1u);
    const engine::Transform& clone = *bone.GetChild(0);
    EXPECT_EQ(clone.GetLocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(clone.GetObject().GetComponent<engine::ParticleEffect>()->IsPlaying());
}

// Instancetransform is a member but not in the list, as it is set at run time to the player's own
// transform. The operations are looked up by name, so renaming one breaks whatever refers to it by
// that text.
TEST_F(PlayerDefinitionTest, TheBodyIsRegisteredWithItsFieldsInDeclaredOrder) {
    const engine::TypeInfo& type = *engine::TypeRegistry::Instance().Find("PlayerDefinition");
    EXPECT_EQ(testsupport::FieldNames(type),
              (std::vector<std::string>{"isDead", "currentHealth", "playerData", "skinnedMesh", "bonePoint",
                                        "healthBar", "xpBar", "tmpCurrentHealth", "tmpExactHealth",
                                        "tmpcurrentXp", "tmprequiredXp", "tmpName", "tmpCombatPower",
                                        "tmpLevel", "leveleffecttext", "leveupobj"}));
    for (const char* operation :
         {"Define", "ResetPlayerUI", "UpdateUI", "UpdateXpUI", "Review", "LevelUpEffect"}) {
        EXPECT_NE(type.FindOperation(operation), nullptr) << operation;
    }
}

} // namespace
