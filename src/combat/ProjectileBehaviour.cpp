/*
 * Runs one flight of a pooled projectile per activation. OnEnable empties the list of struck
 * objects, resolves references the first time, then detaches the projectile, picks a target and
 * applies a single velocity change. OnTriggerEnter filters contacts by tag and by that list before
 * OnHitAct strikes through the spell. OnDisable brings the body to rest for the next release.
 * Target keeps the aim point of the current flight and goes along with each strike.
 */
#include "src/combat/ProjectileBehaviour.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "src/combat/SingleTarget.h"
#include "src/combat/SpellStrike.h"
#include "src/core/RequireField.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Others::Projectile {

using CORE::General::RequireField;

using Core::Combat::RequireOn;

Core::Combat::ICombatEntity* ProjectileBehaviour::CombatEntity() const {
    return combatEntity_.Get();
}

void ProjectileBehaviour::OnEnable() {
    _markedTargets.clear();
    // Define must come before ReleaseAct: it finds the caster by climbing the parents, and
    // ReleaseAct cuts that link.
    if (!_isDefined) {
        Define();
    }
    ReleaseAct();
}

void ProjectileBehaviour::OnDisable() {
    ResetObject();
}

void ProjectileBehaviour::Define() {
    GetComponents();
    // Released under a cast point, so the root is the caster's own body.
    engine::Transform& root = RequireField(Instancetransform, *this, "Instancetransform").Root();
    auto& entity = RequireOn<Core::Combat::ICombatEntity>(root.GetObject(), "ICombatEntity at its root");
    combatEntity_ = &entity;
    // Stored on the entity so that ReleaseAct can still read the caster's facing once the
    // projectile has no parent.
    entity.Instancetransform = &root;
    // Set only after the caster has been found. An exception before this point leaves it false,
    // which is what makes the next activation repeat the look-ups.
    _isDefined = true;
    RequireField(mainPrefab, *this, "mainPrefab").SetActive(true);
}

void ProjectileBehaviour::GetComponents() {
    Instancetransform = &GetTransform();
    _pooledObject = GetComponent<CORE::General::PooledObject>();
    _rigidBody = GetComponent<engine::RigidBody>();
    FindBrain();
    DefineSpell();
}

void ProjectileBehaviour::FindBrain() {
    playerBrain = GetObject().GetRuntime().FindFirstComponent<Brain>();
}

Brain& ProjectileBehaviour::RequireBrain() const {
    return RequireField(playerBrain, *this, "playerBrain");
}

void ProjectileBehaviour::DefineSpell() {
    const Core::Player::Spell::SingleTarget& own = RequireField(spell, *this, "spell");
    // The spell's effects replace whatever scene data put in these two fields.
    onhitFx = own.onHitFx;
    afterhitFx = own.afterHitFx;
}

void ProjectileBehaviour::ReleaseAct() {
    engine::Transform& own = RequireField(Instancetransform, *this, "Instancetransform");
    // Detached before aiming, so the caster's later movement does not carry the projectile along.
    own.SetParent(nullptr, true);
    // Chosen anew at each release, so the aim point of an earlier flight is not reused. An empty
    // handle selects the straight flight below.
    Target = LockTarget();
    if (Target.IsAlive()) {
        OnFollow();
        return;
    }
    // No aim point: straight along the caster's facing, keeping the release rotation.
    const Core::Combat::ICombatEntity* entity = CombatEntity();
    if (entity == nullptr) {
        throw engine::MissingReferenceError("ProjectileBehaviour on '" + GetObject().GetName() +
                                            "': the caster's body was destroyed");
    }
    const engine::Transform& caster = RequireField(entity->Instancetransform, *this, "CombatEntity");
    // VelocityChange ignores the body's mass, so ForceSpeed is the speed gained however heavy the
    // projectile is.
    RequireField(_rigidBody, *this, "_rigidBody")
        .AddForce(ForceSpeed * caster.Forward(), engine::ForceMode::VelocityChange);
}

engine::Handle<engine::Transform> ProjectileBehaviour::LockTarget() {
    const Brain::MonsterHandle& target = RequireBrain().CurrentTarget();
    // Without a live target this is null, and the empty handle returned below tells ReleaseAct to
    // fly straight.
    const Core::AI::BASE::Monster* monster = target.Get();
    return monster != nullptr ? monster->bonePoint : engine::Handle<engine::Transform>();
}

void ProjectileBehaviour::OnFollow() {
    // Target is a point on the body, while the ICombatEntity sits at the top of the hierarchy,
    // hence the climb to the root.
    const engine::SceneObject& body = RequireField(Target, *this, "Target").Root().GetObject();
    const auto& entity =
        RequireOn<Core::Combat::ICombatEntity>(body, "ICombatEntity at the root of its aim point");
    const engine::SkinnedMeshRenderer& mesh =
        RequireField(entity.skinnedMesh, *this, "the target's skinnedMesh");
    // The aim is the middle of the mesh bounds, not the bone point itself. Only this instant
    // counts: the direction is not updated if the target moves on.
    const glm::vec3 toCentre = mesh.GetBounds().center - GetTransform().GetPosition();
    const float distance = glm::length(toCentre);
    // Dividing by the length gives a unit vector: an offset of (0, 3, 4) has length 5 and becomes
    // (0, 0.6, 0.8), so a ForceSpeed of 10 adds a velocity of (0, 6, 8). At 0.00001 units or less
    // the direction is zero, which avoids a division by zero and means no push.
    const glm::vec3 direction = distance > 1e-5f ? toCentre / distance : glm::vec3(0.0f);
    RotateTowards(direction);
    RequireField(_rigidBody, *this, "_rigidBody")
        .AddForce(direction * ForceSpeed, engine::ForceMode::VelocityChange);
}

void ProjectileBehaviour::RotateTowards(const glm::vec3& direction) {
    GetTransform().SetRotation(engine::LookRotation(direction, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void ProjectileBehaviour::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& struck = other.GetObject();
    if (struck.Tag() != TargetTag || IsMarked(struck)) {
        return;
    }
    OnHitAct(&struck.GetTransform());
    // An object with several colliders can enter more than once; the mark makes the later entries
    // return early. A mark added after a one-shot strike has asked for the pool does not outlast
    // the flight, because OnEnable clears the list.
    _markedTargets.emplace_back(&struck);
}

// Compares object identity, so two objects with the same name and tag are struck separately, and
// an empty handle matches nothing.
bool ProjectileBehaviour::IsMarked(const engine::SceneObject& object) const {
    return std::any_of(
        _markedTargets.begin(), _markedTargets.end(),
        [&object](const engine::Handle<engine::SceneObject>& marked) { return marked.Get() == &object; });
}

void ProjectileBehaviour::OnHitAct(engine::Handle<engine::Transform> target) {
    // The struck transform and the aim point are separate arguments because a body met on the way
    // need not be the one aimed at.
    Core::Combat::StrikeWithSpell(*this, RequireField(spell, *this, "spell"), target, Target);
    if (spec == Spec::OneShot) {
        ReturnPool();
    }
}

void ProjectileBehaviour::ReturnPool() {
    RequireField(_pooledObject, *this, "_pooledObject").CancelWaitForReturnPool();
}

void ProjectileBehaviour::ResetObject() {
    engine::RigidBody& body = RequireField(_rigidBody, *this, "_rigidBody");
    body.SetDetectCollisions(true);
    body.SetIsKinematic(false);
    // The push at release adds to the current velocity, so speed left over from the last flight
    // would bend and quicken the next one.
    body.SetVelocity(glm::vec3(0.0f));
    RequireField(mainPrefab, *this, "mainPrefab").SetActive(true);
}

void ProjectileBehaviour::Reflect(engine::TypeBuilder<ProjectileBehaviour>& type) {
    using Self = ProjectileBehaviour;
    // The fields with a cast are inherited, so taking their address yields a pointer to a member
    // of the base; the cast turns it into one of ProjectileBehaviour.
    type.Field("TargetTag", &Self::TargetTag)
        .Field("onhitFx", static_cast<engine::Handle<engine::ParticleEffect> Self::*>(&Self::onhitFx))
        .Field("afterhitFx", static_cast<engine::Handle<engine::ParticleEffect> Self::*>(&Self::afterhitFx))
        .Field("spec", &Self::spec)
        .Field("spell", static_cast<engine::Handle<Core::Player::Spell::SingleTarget> Self::*>(&Self::spell))
        .Field("Target", static_cast<engine::Handle<engine::Transform> Self::*>(&Self::Target))
        .Field("ForceSpeed", &Self::ForceSpeed)
        .Field("mainPrefab", &Self::mainPrefab)
        .Field("_markedTargets", &Self::_markedTargets)
        // The size of the one push a flight gets: an undefined one would send the body nowhere.
        .Validate([](const ProjectileBehaviour& projectile) {
            // Refuses NaN and both infinities; zero and negative speeds pass.
            if (!std::isfinite(projectile.ForceSpeed)) {
                throw engine::SettingError(engine::SettingOwner("ProjectileBehaviour", projectile),
                                           "ForceSpeed", "must be a finite speed");
            }
        });
}

} // namespace Others::Projectile
