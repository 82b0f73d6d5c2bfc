#pragma once
// The component that makes a pooled object a monster: its combat values from its kind's data record, its
// health and health bar, its home point and leash, its anger, and its distance to the player, refreshed
// late in every frame. The player's driver, conditions and spells hold their target as this type, so the
// header names only engine, core and the shared combat headers; the rest lives in the source.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "src/combat/ICombatEntity.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace engine {
class AudioSource;
class CapsuleCollider;
class Image;
class NavMeshAgent;
class SceneObject;
class Text;
} // namespace engine

namespace Core::Player {
class PlayerDefinition;
}
namespace Core::FSM {
class MonsterFSM;
}
class MonsterSpellCaster;

namespace Core::AI::BASE {

class MonsterBaseData;

class Monster : public engine::Component, public Core::Combat::ICombatEntity {
public:
    // The monster's size and where hit effects attach, taken from its body at every definition.
    struct TransformCenterInfo {
        TransformCenterInfo() = default;
        // Size is the mean of the body's bounding-box size.
        TransformCenterInfo(glm::vec3 size, engine::Handle<engine::Transform> bonePoint);

        float Size = 0.0f; // nothing reads it
        engine::Handle<engine::Transform> BonePoint;
    };

    Monster();
    ~Monster() override;

    // Every activation: shows the canvas, becomes a root object, reads its record on the first one,
    // defines itself after a death, comes alive and registers as a live monster.
    void OnEnable() override;
    // Every deactivation (a dead monster taken back by its pool): refilled and redefined.
    void OnDisable() override;
    // Refreshes distanceToPlayer.
    void LateUpdate() override;

    void ReDefine();
    // Copies the record's values; the stored values are used as they are, whatever the level.
    void Define(const MonsterBaseData& data);
    // Fill = currenthealth / health, unclamped.
    void UpdateHealthBar();
    // Refills the health when below the maximum, without refreshing the bar.
    void Immortality();
    // Farther than areaRadius from home (3-D distance, strictly).
    bool IsOutOfArea() const;
    // Nearer than 1.0 to home (3-D distance, strictly).
    bool IsInBase() const;
    // The monster's own attack sound.
    void PlaySound();
    // Lowers both speeds for `delay` seconds of game time; a second call while one runs changes nothing.
    engine::Task<> SlowDebuff(float slowAmount, float delay, engine::CancellationToken cancellationToken);

    // Properties with a public read and a private write.
    const engine::Handle<Core::Player::PlayerDefinition>& playerdef() const { return playerdef_; }
    int32_t givenExp() const { return givenExp_; }
    const engine::Handle<engine::CapsuleCollider>& collider() const { return collider_; }
    glm::vec3 basePoint() const { return basePoint_; }
    float attackRange() const { return attackRange_; }
    glm::vec2 attackFrequency() const { return attackFrequency_; }
    float areaRadius() const { return areaRadius_; }
    float runSpeed() const { return runSpeed_; }
    float walkSpeed() const { return walkSpeed_; }
    float PhysicalAttackPower() const { return PhysicalAttackPower_; }
    float MagicialAttackPower() const { return MagicialAttackPower_; }
    float CritRate() const { return CritRate_; }     // percent
    float CritChance() const { return CritChance_; } // percent
    int32_t Level() const { return Level_; }
    // The monster's own copy of its kind's record; null until it was read.
    MonsterBaseData* Data() const;

    // Read and written by others (public fields, or properties with a public read and write).
    engine::Handle<engine::Transform> target; // the player's bone point
    engine::Handle<engine::SceneObject> _canvas;
    bool isDead = true; // from construction until the first activation, and from a killing hit
    float distanceToPlayer = 0.0f;
    engine::Handle<engine::Transform> playerTransform; // the root of the object named "Player"
    bool InBase = false;
    bool isAnger = false;
    float health = 0.0f; // maximum
    float currenthealth = 0.0f;
    engine::Handle<engine::Image> healthbar;
    engine::Handle<engine::Text> TmpName;
    engine::Handle<engine::Text> TmpLevel;
    std::string _name; // the kind: the data resource's name and the shown name
    TransformCenterInfo transformCenter;
    std::string folderName = "MonstersData";

    static void Reflect(engine::TypeBuilder<Monster>& type);
    static void ReflectTransformCenterInfo(engine::TypeBuilder<TransformCenterInfo>& type);

private:
    void Initialize();
    bool GetMonsterData();
    void SetTransformCenterInfo();

    engine::Handle<Core::Player::PlayerDefinition> playerdef_;
    engine::Handle<engine::AudioSource> audioSource;
    bool initialized = false;
    int32_t givenExp_ = 0;
    engine::Handle<Core::FSM::MonsterFSM> monsterFsm;
    bool isSlowed = false;
    engine::Handle<MonsterSpellCaster> _spellCaster;
    engine::Handle<engine::CapsuleCollider> collider_;
    glm::vec3 basePoint_{0.0f};
    float attackRange_ = 0.0f;
    glm::vec2 attackFrequency_{0.0f};
    float areaRadius_ = 0.0f;
    float runSpeed_ = 0.0f;
    float walkSpeed_ = 0.0f;
    float PhysicalAttackPower_ = 0.0f;
    float MagicialAttackPower_ = 0.0f;
    float CritRate_ = 0.0f;
    float CritChance_ = 0.0f;
    int32_t Level_ = 0;
    engine::Handle<MonsterBaseData> Data_;
};

} // namespace Core::AI::BASE
