#pragma once
// The area effect an area spell places on the ground: once switched on it strikes every fighter whose
// collider lies in its sphere, either once after the spell's delay (one-shot) or once per period until its
// lifetime runs out, when it switches itself off (continuous). Each strike rolls through the spell.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/SphereCollider.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "src/combat/IAOE.h"
#include "src/combat/IHitInfo.h"
#include "src/combat/ProjectileBehaviour.h"

class AOEBehaviour final : public engine::Component, public IAOE, public IHitInfo {
public:
    using Spec = Others::Projectile::ProjectileBehaviour::Spec;

    Spec spec = Spec::Continious;
    engine::LayerMask hitlayerMask = 0; // the layers whose colliders a pass strikes
    float lifeTime = 0.0f;              // seconds of game time left to a continuous effect

    // Every switch-on: the lifetime from the spell, a fresh cancellation for this activation (ending the
    // previous activation's loop), the spell's hit effects, then the delayed pass or the periodic loop.
    void OnEnable() override;
    // The continuous effect's countdown; at 0 or below it ends its loop and switches itself off.
    void Update() override;

    // Strikes each collider in the sphere once, in the order the physics world gives them: the body of
    // both modes' loops.
    void DamagePass();
    // Records the struck bone point, rolls through the spell and hands itself to the victim's GetHit.
    void OnHitAct(engine::Handle<engine::Transform> target) override;
    // Nothing to restore.
    void ResetObject() override {}

    static void Reflect(engine::TypeBuilder<AOEBehaviour>& type);

private:
    void Define();
    static engine::Task<> HitDamage(engine::Handle<AOEBehaviour> self);
    static engine::Task<> DamagePerSec(engine::Handle<AOEBehaviour> self,
                                       engine::CancellationToken cancellationToken);
    int32_t Period() const;

    float _targetSize = 0.0f;                       // nothing reads or writes it
    engine::Handle<engine::SceneObject> mainPrefab; // no operation reads it
    engine::Handle<engine::SphereCollider> sphreCollidder;
    engine::CancellationSource _cancellationTokenSource;
};
