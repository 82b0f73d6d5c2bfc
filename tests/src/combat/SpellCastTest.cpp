/*
 * Runs the player's spells in a small world and checks the slot, locks, cooldowns, effects, sounds
 * and log they leave behind. An accepted Call takes the shared action slot, waits for the cast
 * delay, casts, waits out the rest of the state and frees the slot; a failure on the way is logged
 * and frees it too. What happens inside Call is checked before a frame is stepped, the rest after
 * StepUntilSlotFree. A cooldown has its own countdown and can outlast the slot.
 */
#include "engine/core/Log.h"
#include "src/core/ObjectPool.h"
#include "src/core/PooledObject.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/player/PlayerDefinition.h"
#include "tests/src/combat/SpellFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Core::Player::Spell;
using spelltest::Get;
using spelltest::Set;
using spelltest::SpellFixture;

class SpellCast : public ::testing::Test {
protected:
    // The capture is emptied for every test because Logged counts over all that was captured, and
    // the tests compare exact counts.
    SpellCast() {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        engine::Log::ClearCapture();
    }
    ~SpellCast() override { engine::Log::SetCapture(false); }

    // A monster standing where the tests put it, targeted by the player.
    Core::AI::BASE::Monster& Target(SpellFixture& f, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
        engine::SceneObject& object = f.runtime.CreateObject("Goblin");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        Core::AI::BASE::Monster& monster = object.AddComponent<Core::AI::BASE::Monster>();
        monster.playerTransform = &f.player->GetTransform();
        monster.isDead = false; // as after its record was read
        f.fsm->CurrentTarget = &monster;
        // The target is kept both by the state machine and by the Brain; both get the same monster
        // so that the two agree.
        f.player->GetComponent<Brain>()->SetCurrentTarget(&monster);
        return monster;
    }
    static int Logged(std::string_view text) {
        return engine::Log::CountCaptured(engine::LogLevel::Info, text, false);
    }
};

// ---- the timeline

TEST_F(SpellCast, TheCastComesAtTheStateLengthOverTheDividerAndTheRestFollows) {
    // The state lasts 1 s, so a divider of 3 gives a cast delay of 1/3 s and leaves 2/3 s after
    // the cast. A divider of 1 uses up the whole second and leaves a wait of 0.
    const struct {
        float divider;
        float castDelay;
    } cases[] = {{2.0f, 0.5f}, {3.0f, 1.0f / 3.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divider);
        SpellFixture f;
        Set(f.basicShot, "castdelayDivider", c.divider);
        const double start = f.runtime.GameTime();
        f.basicShot.Call(*f.fsm);
        EXPECT_FALSE(f.SlotFree());
        // Preparing happens inside Call, since no frame has been stepped yet.
        EXPECT_EQ(f.prepares, 1);
        double castAt = -1.0;
        double doneAt = -1.0;
        // A full run takes a little over 60 frames. If the spell hangs, the loop stops at 200 with
        // doneAt still -1, and the time checks below fail.
        for (int frame = 0; frame < 200 && doneAt < 0.0; ++frame) {
            f.runtime.StepFrame();
            if (castAt < 0.0 && f.casts == 1) {
                castAt = f.runtime.GameTime();
                // A wait of 0 after the cast still ends in a later frame.
                EXPECT_FALSE(f.SlotFree());
            }
            if (f.SlotFree()) {
                doneAt = f.runtime.GameTime();
            }
        }
        EXPECT_EQ(Get<float>(f.basicShot, "TotalDelay"), 1.0f);
        EXPECT_EQ(Get<float>(f.basicShot, "castDelay"), c.castDelay);
        const double frame = 1.0 / 60.0;
        // 10 ms, then the cast delay, each ending in the first frame by which it has passed.
        EXPECT_GE(castAt - start, 0.010 + c.castDelay - 1e-6);
        // Two waits lie before the cast and each may overrun by up to a frame, hence two frames of
        // slack; one wait follows it, hence one frame below. For a divider of 2 the cast comes
        // 0.51 to about 0.543 s after the call. The 1e-6 absorbs rounding.
        EXPECT_LT(castAt - start, 0.010 + c.castDelay + 2 * frame + 1e-6);
        EXPECT_GE(doneAt - castAt, 1.0 - c.castDelay - 1e-6);
        EXPECT_LE(doneAt - castAt, 1.0 - c.castDelay + frame + 1e-6);
        EXPECT_EQ(f.casts, 1);
    }
}

TEST_F(SpellCast, ADividerOfZeroFailsBeforeTheCastAndTheCountdownStillClearsTheFlag) {
    SpellFixture f;
    Core::AI::BASE::Monster& monster = Target(f, {0.0f, 0.0f, 3.0f});
    // 1 divided by 0 is infinite in floating point, so there is no usable cast delay, and the run
    // ends with an ArgumentError before anything is cast.
    Set(f.hopeFall, "castdelayDivider", 0.0f);
    f.hopeFall.Call(*f.fsm);
    f.StepUntilSlotFree();
    EXPECT_EQ(f.casts, 0);
    // The cooldown had already begun when the delay failed. It is ended by the button's countdown
    // and not by the spell's own run, so it still clears after the failure.
    EXPECT_TRUE(f.hopeFall.isCooldown);
    EXPECT_EQ(Logged("Action Does Not Meet Requirements ArgumentError"), 1);
    EXPECT_FALSE(f.fsm->CurrentTarget.IsAlive()) << "the failure step retargets (no monster is registered)";
    (void)monster;
    f.runtime.StepSeconds(3.1);
    EXPECT_FALSE(f.hopeFall.isCooldown);
}

TEST_F(SpellCast, ADividerBelowOneFailsAfterTheCast) {
    SpellFixture f;
    // The cast delay becomes 1 / 0.5 = 2 s, longer than the state of 1 s. The cast itself goes
    // through, but the rest is 1 - 2 = -1 s, and that negative wait brings the ArgumentError.
    Set(f.basicShot, "castdelayDivider", 0.5f);
    f.basicShot.Call(*f.fsm);
    f.StepUntilSlotFree();
    EXPECT_EQ(f.casts, 1);
    EXPECT_EQ(Logged("Action Does Not Meet Requirements ArgumentError"), 1);
    EXPECT_FALSE(f.basicShot.isCooldown) << "the basic shot is ready again at once";
}

TEST_F(SpellCast, AFailedConditionStillRetargetsAndFreesTheSlot) {
    SpellFixture f;
    Target(f, {0.0f, 0.0f, 3.0f});
    f.condition.holds = false;
    f.mindBlow.Call(*f.fsm);
    // No frame was stepped, so a refusal by the condition does its retargeting and frees the slot
    // before Call returns.
    EXPECT_TRUE(f.SlotFree());
    EXPECT_FALSE(f.fsm->CurrentTarget.IsAlive());
    EXPECT_FALSE(f.mindBlow.isCooldown);
    EXPECT_EQ(Logged("Action Does Not Meet Requirements"), 1);
}

TEST_F(SpellCast, TwoRequestsInOneFrameRunTheFirstOnly) {
    SpellFixture f;
    Target(f, {0.0f, 0.0f, 3.0f});
    f.basicShot.Call(*f.fsm);
    f.mindBlow.Call(*f.fsm);
    EXPECT_EQ(Logged("Action Not Available Right Now"), 1);
    // An accepted MindBlow takes the movement lock at once, so a free lock shows that the second
    // request changed nothing.
    EXPECT_FALSE(f.movementLock.value);
}

// ---- the player's spells

TEST_F(SpellCast, TheBasicShotSoundsOnlyOnAnAcceptedCall) {
    SpellFixture f;
    // Sounds are compared with this starting count, so voices that are already playing do not
    // matter.
    const int before = f.Voices();
    f.condition.holds = false;
    f.basicShot.Call(*f.fsm);
    EXPECT_EQ(f.Voices(), before);
    f.condition.holds = true;
    f.basicShot.Call(*f.fsm);
    EXPECT_EQ(f.Voices(), before + 1);
    f.basicShot.Call(*f.fsm); // refused: the slot is taken
    EXPECT_EQ(f.Voices(), before + 1);
}

TEST_F(SpellCast, MindBlowFacesItsTargetAndHoldsThePlayerStillUntilItEnds) {
    SpellFixture f;
    // The target is on the negative z side, so the direction to it is (0, 0, -1), which is the
    // forward vector expected below.
    Target(f, {0.0f, 0.0f, -5.0f});
    f.mindBlow.Call(*f.fsm);
    EXPECT_TRUE(f.movementLock.value);
    EXPECT_TRUE(f.mindBlow.isCooldown);
    const glm::vec3 forward = f.player->GetTransform().Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    EXPECT_FALSE(f.mindBlowButton->GetComponent<engine::Button>()->interactable);
    f.StepUntilSlotFree();
    EXPECT_FALSE(f.movementLock.value);
    EXPECT_EQ(f.casts, 1);
}

TEST_F(SpellCast, MindBlowWithoutATargetStartsNoCooldownAndUnlocks) {
    SpellFixture f;
    f.mindBlow.Call(*f.fsm);
    EXPECT_TRUE(f.SlotFree());
    // Without a target the spell fails before its cooldown starts. HopeFall differs: its sound and
    // cooldown come first, so there the same error leaves the cooldown running.
    EXPECT_FALSE(f.mindBlow.isCooldown);
    EXPECT_FALSE(f.movementLock.value);
    EXPECT_EQ(Logged("Action Does Not Meet Requirements MissingReferenceError"), 1);
}

TEST_F(SpellCast, ASpellEndingOnADeadPlayerKeepsTheMovementLock) {
    const struct {
        bool dies;
        bool lockedAfter;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dies);
        SpellFixture f;
        Core::Player::PlayerDefinition& body = *f.player->GetComponent<Core::Player::PlayerDefinition>();
        Target(f, {0.0f, 0.0f, 3.0f});
        f.mindBlow.Call(*f.fsm);
        f.runtime.StepFrames(5);
        // Set by hand while the spell holds the lock. The row with false is the counterpart that
        // shows the lock is normally released at the end; with a dead player the ending spell must
        // leave it, or the body could move again.
        body.isDead = c.dies; // killed mid-cast; the dead state took the lock
        f.StepUntilSlotFree();
        EXPECT_EQ(f.movementLock.value, c.lockedAfter);
    }
}

TEST_F(SpellCast, HopeFallLandsOnTheTargetScaledByItsWidth) {
    const struct {
        glm::vec3 scale;
        float expected;
    } cases[] = {{glm::vec3(2.0f), 2.0f}, {{0.5f, 3.0f, 1.0f}, 0.5f}};
    // The target's x scale is used for all three axes of the effect: a target of (0.5, 3, 1) gives
    // (0.5, 0.5, 0.5), so its height and depth have no influence.
    for (const auto& c : cases) {
        SpellFixture f;
        Target(f, {4.0f, 1.0f, 2.0f}, c.scale);
        // Nothing is being aimed here; the flag is raised by hand so that finding it lowered later
        // proves that the cast did it.
        f.aimFlag.value = true;
        f.hopeFall.Call(*f.fsm);
        f.StepUntilSlotFree();
        const engine::Transform& effect = f.hopeFall.AreaEffect()->GetTransform();
        EXPECT_TRUE(effect.GetObject().ActiveInHierarchy());
        EXPECT_EQ(effect.GetPosition(), glm::vec3(4.0f, 1.0f, 2.0f));
        EXPECT_EQ(effect.GetLocalScale(), glm::vec3(c.expected));
        EXPECT_FALSE(f.aimFlag.value) << "its cast ends any aiming";
        EXPECT_EQ(f.casts, 1);
    }
}

TEST_F(SpellCast, HopeFallWithoutATargetFailsAfterItsSoundAndCooldown) {
    SpellFixture f;
    const int before = f.Voices();
    f.hopeFall.Call(*f.fsm);
    // The missing target is noticed in the course of the run, after the sound and the cooldown, so
    // the slot has to be waited for before the log is read.
    f.StepUntilSlotFree();
    EXPECT_EQ(f.casts, 0);
    EXPECT_EQ(f.Voices(), before + 1);
    EXPECT_TRUE(f.hopeFall.isCooldown);
    EXPECT_FALSE(f.hopeFallButton->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(Logged("Action Does Not Meet Requirements MissingReferenceError"), 1);
    f.runtime.StepSeconds(3.1);
    EXPECT_FALSE(f.hopeFall.isCooldown);
}

// ---- the placed area spell

TEST_F(SpellCast, InitialisingTwiceMakesOneIndicatorAndOneEffect) {
    SpellFixture f;
    // The handles are kept as copies, so the comparison after the second Initialize is with the
    // objects that the fixture's set-up made. A second clone would leave a stray indicator in the
    // scene.
    const engine::Handle<engine::SceneObject> indicator = f.descentTears.areaIndicatorClone;
    const engine::Handle<engine::ParticleEffect> effect = f.descentTears.AreaEffect();
    ASSERT_TRUE(indicator.IsAlive());
    EXPECT_FALSE(indicator->ActiveInHierarchy()) << "the clone keeps the template's inactive state";
    EXPECT_EQ(f.caster->strikeIndicator, indicator);
    f.descentTears.Initialize(*f.fsm);
    EXPECT_EQ(f.descentTears.areaIndicatorClone, indicator);
    EXPECT_EQ(f.descentTears.AreaEffect(), effect);
}

TEST_F(SpellCast, AimRefusesWhileCoolingDownUnlistedOrBusy) {
    int aims = 0;
    // Builds a new fixture for each reason, so one obstacle cannot hide behind another. The
    // counter listens before setUp runs, and a refused Aim must raise no event, set no flag and
    // show no indicator.
    const auto refuse = [&](const char* why, auto&& setUp) {
        SCOPED_TRACE(why);
        SpellFixture f;
        spelltest::PayloadCounter<Core::Player::Spell::AimSpellVariables> counter(f.aimEvent);
        setUp(f);
        f.descentTears.Aim(*f.fsm);
        EXPECT_EQ(counter.payloads.size(), 0u);
        EXPECT_FALSE(f.aimFlag.value);
        EXPECT_FALSE(f.descentTears.areaIndicatorClone->ActiveInHierarchy());
        ++aims;
    };
    refuse("cooling down", [](SpellFixture& f) { f.descentTears.isCooldown = true; });
    // Takes out the last listed action, so this case depends on the placed area spell being at the
    // end of the list.
    refuse("not listed", [](SpellFixture& f) { f.combat.actions.pop_back(); });
    refuse("slot taken", [](SpellFixture& f) { f.basicShot.Call(*f.fsm); });
    EXPECT_EQ(aims, 3);

    // The same call without an obstacle succeeds, which shows that the refusals above came from
    // their set-ups and not from the fixture.
    SpellFixture f;
    spelltest::PayloadCounter<Core::Player::Spell::AimSpellVariables> counter(f.aimEvent);
    f.descentTears.Aim(*f.fsm);
    ASSERT_EQ(counter.payloads.size(), 1u);
    EXPECT_EQ(counter.payloads[0].AttackRange, 8.0f);
    EXPECT_EQ(counter.payloads[0].AttackRadius, 2.0f);
    EXPECT_TRUE(f.aimFlag.value);
    EXPECT_TRUE(f.descentTears.areaIndicatorClone->ActiveInHierarchy());
}

TEST_F(SpellCast, DescentTearsRefusedByItsConditionEndsTheAimingAndByAvailabilityNothing) {
    SpellFixture f;
    f.descentTears.Aim(*f.fsm);
    // The lock is taken by hand so that the refused call has something to release.
    f.movementLock.value = true;
    f.condition.holds = false;
    f.descentTears.Call(*f.fsm);
    EXPECT_FALSE(f.movementLock.value);
    EXPECT_FALSE(f.aimFlag.value);
    EXPECT_FALSE(f.descentTears.areaIndicatorClone->ActiveInHierarchy());

    f.condition.holds = true;
    f.descentTears.Aim(*f.fsm);
    f.basicShot.Call(*f.fsm); // takes the slot
    // A taken slot is a different refusal from a failed condition: the call returns without
    // touching the aiming, so flag and indicator stay and the player can go on aiming.
    f.descentTears.Call(*f.fsm);
    EXPECT_TRUE(f.aimFlag.value);
    EXPECT_TRUE(f.descentTears.areaIndicatorClone->ActiveInHierarchy());
}

TEST_F(SpellCast, DescentTearsCastsAtTheAimedPointAndUnlocks) {
    SpellFixture f;
    f.descentTears.Aim(*f.fsm);
    // Stands in for a touch that aimed here. The point is 5 from the origin, inside the range of
    // 8.
    f.descentTears.areaLocation = {3.0f, 0.0f, 4.0f};
    f.descentTears.Call(*f.fsm);
    EXPECT_TRUE(f.movementLock.value);
    f.StepUntilSlotFree();
    const engine::Transform& effect = f.descentTears.AreaEffect()->GetTransform();
    EXPECT_TRUE(effect.GetObject().ActiveInHierarchy());
    EXPECT_EQ(effect.GetPosition(), glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_FALSE(f.descentTears.areaIndicatorClone->ActiveInHierarchy());
    EXPECT_FALSE(f.aimFlag.value);
    EXPECT_FALSE(f.movementLock.value);
}

// ---- the roll

TEST_F(SpellCast, TheRollRaisesOnHitOnceBeforeItReturns) {
    SpellFixture f;
    EXPECT_EQ(f.basicShot.DamageOnHit().Min, 18) << "the caster's first frame computed the band";
    EXPECT_EQ(f.basicShot.DamageOnHit().Max, 22);
    EXPECT_EQ(f.basicShot.ExactAttackDamage(), 20);
    // With a chance of 0 the roll cannot become a critical hit, so the type and the limits checked
    // below hold for whatever the generator draws.
    f.critChance.Value = 0.0f;
    engine::Task<Others::Projectile::DamageInfo> roll = f.basicShot.DefineDamage(&f.player->GetTransform());
    ASSERT_EQ(f.hits.size(), 1u) << "raised inside the roll";
    ASSERT_TRUE(roll.IsDone());
    const Others::Projectile::DamageInfo hit = roll.Result();
    EXPECT_EQ(hit.Amount, f.hits[0].Amount);
    EXPECT_EQ(hit.HitType, Others::Projectile::HitType::NORMAL);
    EXPECT_GE(hit.Amount, 18);
    // The upper end of the band is excluded, so the amounts that can come up are 18 to 21.
    EXPECT_LT(hit.Amount, 22);
    EXPECT_EQ(hit.Target, engine::Handle<engine::Transform>(&f.player->GetTransform()));
}

TEST_F(SpellCast, ARollWithoutOnHitFailsAfterBothDraws) {
    SpellFixture f;
    f.basicShot.OnHit = nullptr;
    // A copy of the generator taken before the roll, so both start from the same state. It must
    // not be moved below DefineDamage.
    engine::Random reference(f.runtime.GetRandom());
    engine::Task<Others::Projectile::DamageInfo> roll = f.basicShot.DefineDamage({});
    EXPECT_THROW(roll.Result(), engine::MissingReferenceError);
    // Repeats the two draws that the roll is expected to make, a percentage and then an amount
    // from the band. If the next numbers of both generators agree, the roll used up exactly these
    // draws before it failed on the missing OnHit.
    reference.Range(0, 100);
    reference.Range(18, 22);
    EXPECT_EQ(reference.NextUInt(), f.runtime.GetRandom().NextUInt());
}

// ---- the caster's countdowns and release points

TEST_F(SpellCast, TheCasterClearsCooldownsByExactSpellName) {
    SpellFixture f;
    const struct {
        Core::Player::Spell::Spell* spell;
        const char* name;
        bool clearedAtOnce;
    } cases[] = {{&f.basicShot, "BasicShot", true},
                 {&f.basicShot, "basicshot", false},
                 {&f.basicShot, "Fireball", false},
                 {&f.mindBlow, "MindBlow", false}};
    // The rows share one fixture and run in order. The flag is raised again in every row, and the
    // two names that match no spell leave the basic shot's flag up, which the check after the
    // countdown relies on. MindBlow stays cooling down at first because its button counts down 3
    // s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spell->isCooldown = true;
        f.caster->SpellCasted(3.0f, c.name);
        EXPECT_EQ(c.spell->isCooldown, !c.clearedAtOnce);
    }
    // A little more than the 3 s passed above, so the countdown has ended despite the frame steps.
    f.runtime.StepSeconds(3.1);
    EXPECT_FALSE(f.mindBlow.isCooldown) << "its button's countdown ended";
    EXPECT_TRUE(f.basicShot.isCooldown) << "the unknown names cleared nothing";
    f.mindBlow.isCooldown = true;
    f.caster->SpellCasted(0.0f, "MindBlow");
    EXPECT_FALSE(f.mindBlow.isCooldown) << "a countdown of 0 ends before the call returns";
}

TEST_F(SpellCast, BothHandsReleasingInOneFrameHandOutTwoShotsAndTwoSounds) {
    SpellFixture f;
    engine::SceneObject& shot = f.runtime.CreateObject("Shot");
    shot.SetActive(false);
    CORE::General::PooledObject& item = shot.AddComponent<CORE::General::PooledObject>();
    item.lifeTime = 5.0f;
    engine::SceneObject& poolObject = f.runtime.CreateObject("IceShotPool");
    // Kept inactive until its size and its template are set, so that whatever the pool does on
    // becoming active finds both in place.
    poolObject.SetActive(false);
    CORE::General::ObjectPool& pool = poolObject.AddComponent<CORE::General::ObjectPool>();
    Set(pool, "poolSize", uint32_t{4});
    Set(pool, "objectToPool", engine::Handle<CORE::General::PooledObject>(&item));
    poolObject.SetActive(true);
    engine::SceneObject& left = f.runtime.CreateObject("LeftHand", &f.player->GetTransform());
    engine::SceneObject& right = f.runtime.CreateObject("RightHand", &f.player->GetTransform());
    Set(*f.caster, "iceshotPool", engine::Handle<CORE::General::ObjectPool>(&pool));
    Set(*f.caster, "lefthandRoot", engine::Handle<engine::Transform>(&left.GetTransform()));
    Set(*f.caster, "righthandRoot", engine::Handle<engine::Transform>(&right.GetTransform()));
    const int voices = f.Voices();

    // No frame is stepped between the two releases, so neither shot can have gone back to the pool
    // before the other is taken.
    f.caster->CastIceShotLeftHand();
    f.caster->CastIceShotRightHand();
    EXPECT_EQ(f.Voices(), voices + 2);
    // One child under each hand shows that two different shots were handed out, each attached to
    // the hand that released it.
    EXPECT_EQ(left.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(right.GetTransform().ChildCount(), 1u);
}

} // namespace
