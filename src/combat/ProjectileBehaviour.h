#pragma once
// A pooled projectile of the player's spells. Each release detaches it from the cast point, aims it once at
// the body of the brain's current target (or along the caster's forward) and gives it one instant push;
// from then on physics alone moves it. Its trigger strikes each object of its target tag once per flight,
// rolling the damage through its spell; a one-shot projectile then goes straight back to its pool.
// MProjectileBehaviour, the monsters' projectile, replaces the look-ups, the aim and the strike.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "src/combat/ICombatEntity.h"
#include "src/combat/IHitInfo.h"
#include "src/combat/IProjectile.h"
#include "src/core/PooledObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Brain;

namespace Others::Projectile {

class ProjectileBehaviour : public engine::Component, public IProjectile, public IHitInfo {
public:
    // Shared with the area effect: strike on (continuous) or end at the first strike (one-shot).
    enum class Spec : int32_t { Continious = 0, OneShot = 1 };
    friend constexpr engine::EnumRange<Spec> EnumRangeOf(Spec) { return {Spec::Continious, Spec::OneShot}; }

    std::string TargetTag = "Monster";
    Spec spec = Spec::Continious;
    std::string Name;        // nothing in the game sets it
    float ForceSpeed = 0.0f; // units per second of the push at release. [Limit: finite]

    int32_t ID() const { return 0; } // nothing sets it
    // The caster's body found at the first activation; null before.
    Core::Combat::ICombatEntity* CombatEntity() const;

    // Every activation: clears the marks, defines the projectile the first time, then aims and pushes it.
    void OnEnable() override;
    // The pool took it back.
    void OnDisable() override;
    // Strikes an object of the target tag not struck yet in this flight.
    void OnTriggerEnter(engine::Collider& other) override;

    // The bone point of the brain's current target, or none when the brain has no target.
    engine::Handle<engine::Transform> LockTarget() override;
    // Pushes toward the centre of the body at the root of Target, turning to face it.
    void OnFollow() override;
    // Records the struck bone point, rolls through the spell and hands itself to the victim's GetHit.
    void OnHitAct(engine::Handle<engine::Transform> target) override;
    // Collisions on, dynamic, at rest, its visible effect on.
    void ResetObject() override;

    static void Reflect(engine::TypeBuilder<ProjectileBehaviour>& type);

protected:
    // The own transform, pool item and rigid body and the player's brain, and the spell's hit effects.
    virtual void GetComponents();
    // Ends the own pool item's return wait, so that the pool takes the projectile back now.
    void ReturnPool();

    // The first live Brain of the loaded scenes, which both kinds of projectile keep.
    void FindBrain();
    Brain& RequireBrain() const;

    float _targetSize = 0.0f; // nothing reads or writes it
    engine::Handle<CORE::General::PooledObject> _pooledObject;
    engine::Handle<engine::RigidBody> _rigidBody;

private:
    // Once per projectile object, the first time it is released: the look-ups, then the caster's body at
    // the root above the cast point. A failed definition is tried again at the next release.
    void Define();
    void ReleaseAct();
    void RotateTowards(const glm::vec3& direction);
    void DefineSpell();
    bool IsMarked(const engine::SceneObject& object) const;

    engine::Handle<Core::Combat::ICombatEntity> combatEntity_; // the body at the caster's root
    bool _isDefined = false;
    engine::Handle<Brain> playerBrain;
    engine::Handle<engine::SceneObject> mainPrefab;                  // the visible effect
    std::vector<engine::Handle<engine::SceneObject>> _markedTargets; // struck in this flight
};

} // namespace Others::Projectile
