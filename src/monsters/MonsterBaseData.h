#pragma once
// The record of one kind of monster: the experience it gives, its speeds, attack timing and range, leash
// radius, level and eight stat points with their derived values. Authored as a data asset whose authoring
// operations compute the derived values and save it as the kind's text resource MonstersData/<_name>; each
// monster reads its own copy on its first activation, and the game uses the stored values as they are.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/FloatVariable.h"
#include "src/monsters/EffectedBonus.h"
#include "src/monsters/MonsterEnums.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace Core::AI::BASE {

class MonsterBaseData : public engine::DataAsset {
public:
    // One stat: points per level, and the value and combat power they give at the authored level.
    struct StatPoint {
        static constexpr int32_t MinStatRange = 0;
        static constexpr int32_t MaxStatRange = 1000;

        float BasePoints = 0.0f; // [Limit: MinStatRange..MaxStatRange in the editor]
        engine::Handle<EffectedBonus> effectedBonus;
        engine::Handle<FloatVariable> CpMultiplier;
        float ExactValue = 0.0f; // the only value the game reads
        float CombatPowerGiven = 0.0f;

        // In 32-bit floats, in order: points, value, combat power. Needs effectedBonus and CpMultiplier;
        // a missing one is an error naming the field.
        void Initialize(int32_t level);
        float TotalPoints() const { return TotalPoints_; }

        static void Reflect(engine::TypeBuilder<StatPoint>& type);

    private:
        float TotalPoints_ = 0.0f; // run-time only
    };

    struct Stats {
        StatPoint Vitality; // ExactValue: maximum and starting health
        StatPoint DeffencePoint;
        StatPoint MagicResist;
        StatPoint Haste;
        StatPoint Strength;    // ExactValue: physical attack power
        StatPoint Inteligence; // ExactValue: magical attack power
        StatPoint Accuracy;    // ExactValue: critical chance, percent
        StatPoint Agility;     // ExactValue: critical rate, percent

        // The eight points in declared order.
        void Initialize(int32_t Level);

        static void Reflect(engine::TypeBuilder<Stats>& type);
    };

    // A record naming a data asset; nothing reads it.
    struct NewMonster {
        NewMonster() = default;
        explicit NewMonster(engine::Handle<MonsterBaseData> data) : basedata(data) {}
        engine::Handle<MonsterBaseData> basedata;

        static void Reflect(engine::TypeBuilder<NewMonster>& type) {
            type.Field("basedata", &NewMonster::basedata);
        }
    };

    // Authoring operations (the asset tool calls them; the game never does).
    // Exp = trunc(expgivenMultiplier ^ Level * 10), in 32-bit floats.
    void CalculateGivenExp();
    // The eight stats for the current Level, the combat power as the sum of their shares, then Exp.
    void GenerateMonster();
    // Writes the compact JSON text to <Resources>/<saveFolder>/<_name>.json. A failure is logged as
    // "DATA SAVE FAILED:<message>" and goes no further.
    void Save();

    int32_t Exp() const { return Exp_; }
    int32_t runSpeed() const { return runSpeed_; }
    int32_t walkSpeed() const { return walkSpeed_; }
    glm::vec2 attackFrequency() const { return attackFrequency_; }

    Core::AI::Monster::MonsterEnums::AttackType attackType =
        Core::AI::Monster::MonsterEnums::AttackType::Physical;
    float areaRadius = 0.0f;
    std::string _name;
    int32_t ID = 0; // the record's instance identity; run-time only
    std::string spec;
    int32_t Level = 0; // [Limit: 1..200 in the editor]
    float AttackRange = 0.0f;
    Stats stats;
    float CombatPower = 0.0f;

    static void Reflect(engine::TypeBuilder<MonsterBaseData>& type);

private:
    int32_t Exp_ = 0;
    float expgivenMultiplier = 0.0f;
    float dropChance = 0.0f;
    int32_t runSpeed_ = 0;
    int32_t walkSpeed_ = 0;
    glm::vec2 attackFrequency_{0.0f};
    engine::Handle<engine::SceneObject> Weapon;
    std::vector<StatPoint> statPoints; // run-time working list of GenerateMonster
    int32_t hitsToKillPlayer = 0;
    int32_t gethitsToDeath = 0;
    // Relative to the project's Resources folder, so that a saved record never names a path of the
    // machine it was authored on.
    std::string saveFolder = "MonstersData";
};

// The melee kind's record; the same fields and text.
class MeleeMonsterBase : public MonsterBaseData {};

} // namespace Core::AI::BASE
