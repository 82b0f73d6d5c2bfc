#include "src/combat/AOEBehaviour.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScratchLists.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/task/Delays.h"
#include "src/combat/Spell.h"
#include "src/combat/SpellStrike.h"
#include "src/core/RequireField.h"

using CORE::General::RequireField;

namespace {

// Every area effect's passes share their overlap lists, so that the widest pass any effect has made sizes
// the memory of all of them: a pooled effect met by a crowd for its first time asks the heap for nothing.
// A strike may start another pass (a death that sets off an effect), which borrows a list of its own.
engine::ScratchLists<engine::Collider*>& OverlapLists() {
    static engine::ScratchLists<engine::Collider*> lists;
    return lists;
}

} // namespace

void AOEBehaviour::OnEnable() {
    const Core::Player::Spell::Spell& own = RequireField(spell, *this, "spell");
    lifeTime = own.lifeTime;
    // Cancelled, not merely dropped: a loop of an earlier activation that is still waiting (the effect was
    // switched off by its particle effect, say, and on again) must not strike alongside the new one.
    _cancellationTokenSource.Cancel();
    _cancellationTokenSource = engine::CancellationSource();
    Define();
    const engine::Handle<AOEBehaviour> self(this);
    if (spec == Spec::OneShot) {
        HitDamage(self).Forget();
    } else {
        DamagePerSec(self, _cancellationTokenSource.Token()).Forget();
    }
}

void AOEBehaviour::Define() {
    Instancetransform = &GetTransform();
    const Core::Player::Spell::Spell& own = RequireField(spell, *this, "spell");
    onhitFx = own.onHitFx;
    afterhitFx = own.afterHitFx;
}

int32_t AOEBehaviour::Period() const {
    return RequireField(spell, *this, "spell").damageoverMS;
}

engine::Task<> AOEBehaviour::HitDamage(engine::Handle<AOEBehaviour> self) {
    co_await engine::DelayMilliseconds(self->Period());
    self->DamagePass();
}

engine::Task<> AOEBehaviour::DamagePerSec(engine::Handle<AOEBehaviour> self,
                                          engine::CancellationToken cancellationToken) {
    // Every wait resumes in a later frame, so a period of 0 ms strikes once a frame rather than looping
    // within one.
    while (self->IsActiveAndEnabled()) {
        co_await engine::DelayMilliseconds(self->Period());
        if (cancellationToken.IsCancellationRequested()) {
            co_return;
        }
        self->DamagePass();
    }
}

void AOEBehaviour::Update() {
    if (spec == Spec::OneShot) {
        return;
    }
    lifeTime -= GetObject().GetRuntime().DeltaTime();
    if (lifeTime <= 0.0f) {
        _cancellationTokenSource.Cancel();
        GetObject().SetActive(false);
    }
}

void AOEBehaviour::DamagePass() {
    const engine::SphereCollider& sphere = RequireField(sphreCollidder, *this, "sphreCollidder");
    const glm::vec3 centre = sphere.GetBounds().center;
    // The clone's own x scale widens the struck radius, as a spell that scales its effect expects.
    const float radius = sphere.Radius() * GetTransform().GetLocalScale().x;
    auto inSphere = OverlapLists().Borrow();
    engine::PhysicsSystem::Current().OverlapSphere(centre, radius, *inSphere, hitlayerMask);
    for (engine::Collider* collider : *inSphere) {
        OnHitAct(&collider->GetTransform());
    }
}

void AOEBehaviour::OnHitAct(engine::Handle<engine::Transform> target) {
    Core::Combat::StrikeWithSpell(*this, RequireField(spell, *this, "spell"), target, Target);
}

void AOEBehaviour::Reflect(engine::TypeBuilder<AOEBehaviour>& type) {
    using Self = AOEBehaviour;
    type.Field("spec", &Self::spec)
        .Field("onhitFx", static_cast<engine::Handle<engine::ParticleEffect> Self::*>(&Self::onhitFx))
        .Field("afterhitFx", static_cast<engine::Handle<engine::ParticleEffect> Self::*>(&Self::afterhitFx))
        .Field("spell", static_cast<engine::Handle<Core::Player::Spell::Spell> Self::*>(&Self::spell))
        .Field("hitlayerMask", &Self::hitlayerMask)
        .Field("mainPrefab", &Self::mainPrefab)
        .Field("sphreCollidder", &Self::sphreCollidder);
}
