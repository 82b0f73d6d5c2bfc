// The monster body: what its first activation reads and applies, the distance it reports, its home and
// leash tests, a respawn's second definition, and a kind whose data text is missing.
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <gtest/gtest.h>

namespace {

using Core::AI::BASE::Monster;
using monstertest::MonsterWorld;

TEST(MonsterBody, TheFirstActivationAppliesTheRecordAndRegisters) {
    MonsterWorld world;
    world.MovePlayer(world.Floor(3, 4));
    Monster& monster = world.Spawn(world.Floor(0, 0));
    EXPECT_FALSE(monster.isDead);
    EXPECT_TRUE(world.IsRegistered(monster));
    EXPECT_EQ(monster.health, 100.0f);
    EXPECT_EQ(monster.currenthealth, monster.health);
    EXPECT_EQ(monster.healthbar->fillAmount, 1.0f);
    EXPECT_EQ(monster.PhysicalAttackPower(), 10.0f);
    EXPECT_EQ(monster.MagicialAttackPower(), 3.0f);
    EXPECT_EQ(monster.CritChance(), 20.0f);
    EXPECT_EQ(monster.CritRate(), 50.0f);
    EXPECT_EQ(monster.runSpeed(), 4.0f);
    EXPECT_EQ(monster.walkSpeed(), 2.0f);
    EXPECT_EQ(monster.attackRange(), 2.0f);
    EXPECT_EQ(monster.areaRadius(), 10.0f);
    EXPECT_EQ(monster.attackFrequency(), glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(monster.givenExp(), 7);
    EXPECT_EQ(monster.TmpName->text, "Testling");
    EXPECT_EQ(monster.TmpLevel->text, "12");
    EXPECT_EQ(monster.basePoint(), world.Floor(0, 0));
    EXPECT_EQ(monster.playerTransform.Get(), &world.player->GetTransform());
    EXPECT_EQ(monster.target.Get(), world.playerdef->bonePoint.Get());
    EXPECT_EQ(monster.transformCenter.BonePoint, monster.bonePoint);

    EXPECT_EQ(monster.distanceToPlayer, 25.0f) << "until the first late step";
    world.runtime.StepFrame();
    EXPECT_EQ(monster.distanceToPlayer, 5.0f);
    EXPECT_EQ(MonsterWorld::Errors(), "");
}

} // namespace
