// The shipped monster kinds: each data text is what the authoring operations make of its authored
// record, and it keeps the bounds the game needs (a leash and a reach beyond touching, a walk, a life).
//
// RUNEWAKE_WRITE_MONSTER_DATA=1 makes this test write the texts again with the authoring operations
// (GenerateMonster, then Save into the project's Resources folder) before it compares them.
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/data/project/Resources.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/GameTypes.h"
#include "src/monsters/MonsterBaseData.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

using Core::AI::BASE::MonsterBaseData;

TEST(MonsterContent, EveryKindsTextIsWhatTheAuthoringOperationsMakeOfItsRecord) {
    game::RegisterGameTypes();
    engine::Runtime runtime;
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    const bool rewrite = std::getenv("RUNEWAKE_WRITE_MONSTER_DATA") != nullptr;
    for (const char* recordName : {"GoblinData", "EvilMageData"}) {
        SCOPED_TRACE(recordName);
        auto* authored = engine::AssetDatabase::Current().Find<MonsterBaseData>(recordName);
        ASSERT_NE(authored, nullptr);
        authored->GenerateMonster();
        if (rewrite) {
            authored->Save();
        }
        const std::optional<std::string> text =
            engine::Resources::LoadText("MonstersData/" + authored->_name);
        ASSERT_TRUE(text.has_value()) << "run with RUNEWAKE_WRITE_MONSTER_DATA=1 to make it";
        MonsterBaseData& shipped = engine::AssetDatabase::Current().CreateInstance<MonsterBaseData>();
        engine::JsonSerializer::FromJsonOverwrite(*text, shipped);

        EXPECT_EQ(shipped.Exp(), authored->Exp());
        EXPECT_EQ(shipped.Level, authored->Level);
        EXPECT_EQ(shipped.runSpeed(), authored->runSpeed());
        EXPECT_EQ(shipped.walkSpeed(), authored->walkSpeed());
        EXPECT_EQ(shipped.attackFrequency(), authored->attackFrequency());
        EXPECT_EQ(shipped.AttackRange, authored->AttackRange);
        EXPECT_EQ(shipped.areaRadius, authored->areaRadius);
        EXPECT_EQ(shipped.CombatPower, authored->CombatPower);
        for (const auto member : {&MonsterBaseData::Stats::Vitality, &MonsterBaseData::Stats::Strength,
                                  &MonsterBaseData::Stats::Inteligence, &MonsterBaseData::Stats::Accuracy,
                                  &MonsterBaseData::Stats::Agility}) {
            EXPECT_EQ((shipped.stats.*member).ExactValue, (authored->stats.*member).ExactValue);
        }

        EXPECT_GT(shipped.areaRadius, 2.0f) << "home must lie well inside the leash";
        EXPECT_GT(shipped.AttackRange, 1.0f) << "beyond the touching distance of two bodies";
        EXPECT_GT(shipped.walkSpeed(), 0);
        EXPECT_GT(shipped.runSpeed(), 0);
        EXPECT_GT(shipped.stats.Vitality.ExactValue, 0.0f);
        EXPECT_GE(shipped.attackFrequency().y, shipped.attackFrequency().x);
        EXPECT_EQ(text->find("/work"), std::string::npos) << "no path of the authoring machine";
    }
}

} // namespace
