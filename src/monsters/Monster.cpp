/*
 * Brings a pooled monster to life and keeps its combat values, home point and distance to the
 * player current. The first activation finds the player, reads the kind's JSON record into an
 * instance of the monster's own and notes the home point; a definition then copies the record's
 * values into the fields behind the getters. Deactivation defines the monster again, so it comes
 * back from its pool with full health. Data_ links these steps: while it is null nothing is
 * defined, and the next activation tries to read the record again.
 */
#include "src/monsters/Monster.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/Resources.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/task/Delays.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/combat/MonsterSpellCaster.h"
#include "src/core/GeneralFunctions.h"
#include "src/core/RequireField.h"
#include "src/game/AudioManager.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/MonsterFSM.h"
#include "src/player/PlayerDefinition.h"

#include <glm/geometric.hpp>
#include <string>

namespace Core::AI::BASE {

using CORE::General::RequireField;

namespace {

// A monster counts as this far from the player from each definition until its first late step.
constexpr float UnmeasuredDistance = 25.0f;
constexpr float HomeRadius = 1.0f;

} // namespace

Monster::TransformCenterInfo::TransformCenterInfo(glm::vec3 size, engine::Handle<engine::Transform> bonePoint)
    : Size(CORE::General::GeneralFunctions::Instance().GetMedianOfVector3(size)), BonePoint(bonePoint) {}

Monster::Monster() = default;
Monster::~Monster() = default;

MonsterBaseData* Monster::Data() const {
    return Data_.Get();
}

void Monster::OnEnable() {
    RequireField(_canvas, *this, "_canvas").SetActive(true);
    GetTransform().SetParent(nullptr, true);
    if (!initialized) {
        Initialize();
        if (Data() == nullptr) {
            return; // not defined and not registered; the next activation reads the record again
        }
    }
    // isDead is true from construction, so the first activation is defined here too, once
    // Initialize has supplied the record.
    if (isDead) {
        ReDefine();
    }
    // The flag is still false on the first completed activation, so the caster is set up after the
    // monster's values are in place.
    if (!initialized) {
        _spellCaster->Initialize();
    }
    isDead = false;
    AICaptain::Instance().AddMonster(this);
    // Set last, so that an activation which stopped early runs Initialize again next time.
    initialized = true;
}

void Monster::OnDisable() {
    // A monster switched off before its record was read has nothing to be defined from.
    if (Data() != nullptr) {
        ReDefine();
    }
}

void Monster::LateUpdate() {
    distanceToPlayer = glm::distance(playerTransform->GetPosition(), GetTransform().GetPosition());
}

// The player is checked before any handle is stored, so a scene without one throws and leaves the
// fields as they were.
void Monster::Initialize() {
    engine::SceneObject* player = engine::Runtime::Current().FindObjectByName("Player");
    if (player == nullptr || !player->ActiveInHierarchy()) {
        throw engine::MissingReferenceError("Monster '" + GetObject().GetName() +
                                            "': the scene has no active object named \"Player\"");
    }
    auto* definition = player->GetComponent<Core::Player::PlayerDefinition>();
    if (definition == nullptr) {
        throw engine::MissingReferenceError("Monster '" + GetObject().GetName() +
                                            "': the object \"Player\" has no PlayerDefinition");
    }
    playerTransform = &player->GetTransform();
    target = definition->bonePoint;
    monsterFsm = GetComponent<Core::FSM::MonsterFSM>();
    _spellCaster = GetComponent<MonsterSpellCaster>();
    collider_ = GetComponent<engine::CapsuleCollider>();
    audioSource = GetComponent<engine::AudioSource>();
    playerdef_ = definition;
    if (!GetMonsterData()) {
        return;
    }
    // Taken once, after OnEnable has made the object a root. Later activations skip Initialize, so
    // the leash and base tests keep measuring from this first place.
    basePoint_ = GetTransform().GetPosition();
}

// With the default folder and a _name of Wolf the path is MonstersData/Wolf. A missing resource is
// logged and clears Data_ again, which OnEnable takes as not defined; an exception is logged and
// passed on to the caller.
bool Monster::GetMonsterData() {
    const std::string path = folderName + "/" + _name;
    try {
        MonsterBaseData& record = engine::AssetDatabase::Current().CreateInstance<MonsterBaseData>();
        record.ID = record.GetInstanceID();
        Data_ = &record;
        const std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) {
            engine::Log::Error("Failed to load data for " + _name + " in Resources/" + folderName + "/");
            Data_.Reset();
            return false;
        }
        engine::JsonSerializer::FromJsonOverwrite(*text, record, "Resources/" + path);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("path not found ") + error.what());
        throw;
    }
}

// Needs the record in Data_. The distance goes back to 25 so that conditions do not act on one
// measured before the monster was pooled, and a collider, if there is one, is switched on again.
void Monster::ReDefine() {
    InBase = true;
    distanceToPlayer = UnmeasuredDistance;
    if (engine::CapsuleCollider* capsule = collider_.Get()) {
        capsule->SetEnabled(true);
    }
    Define(*Data_);
}

// Both health fields come from Vitality before UpdateHealthBar divides one by the other, so the
// bar starts full. Level_ must likewise be set before its label is written.
void Monster::Define(const MonsterBaseData& data) {
    SetTransformCenterInfo();
    PhysicalAttackPower_ = data.stats.Strength.ExactValue;
    MagicialAttackPower_ = data.stats.Inteligence.ExactValue;
    CritChance_ = data.stats.Accuracy.ExactValue;
    CritRate_ = data.stats.Agility.ExactValue;
    health = data.stats.Vitality.ExactValue;
    attackRange_ = data.AttackRange;
    areaRadius_ = data.areaRadius;
    runSpeed_ = static_cast<float>(data.runSpeed());
    walkSpeed_ = static_cast<float>(data.walkSpeed());
    attackFrequency_ = data.attackFrequency();
    Level_ = data.Level;
    currenthealth = data.stats.Vitality.ExactValue;
    givenExp_ = data.Exp();
    UpdateHealthBar();
    RequireField(TmpName, *this, "TmpName").text = _name;
    RequireField(TmpLevel, *this, "TmpLevel").text = std::to_string(Level_);
}

void Monster::SetTransformCenterInfo() {
    Instancetransform = &GetTransform();
    transformCenter =
        TransformCenterInfo(RequireField(skinnedMesh, *this, "skinnedMesh").GetBounds().Size(), bonePoint);
}

// With 30 of 120 health the fill is 0.25. health is the divisor, so it has to be set and nonzero
// before the call.
void Monster::UpdateHealthBar() {
    RequireField(healthbar, *this, "healthbar").fillAmount = currenthealth / health;
}

void Monster::Immortality() {
    if (currenthealth < health) {
        currenthealth = health;
    }
}

// With an areaRadius of 20, a monster exactly 20 away still counts as inside. One between 1 and 20
// away is neither out of the area nor in its base.
bool Monster::IsOutOfArea() const {
    return glm::distance(GetTransform().GetPosition(), basePoint_) > areaRadius_;
}

bool Monster::IsInBase() const {
    return glm::distance(GetTransform().GetPosition(), basePoint_) < HomeRadius;
}

void Monster::PlaySound() {
    AudioManager::Instance().PlaySfx(audioSource);
}

// Divides the speeds, so a slowAmount of 2 turns a run speed of 6 into 3; it must not be zero. The
// token is looked at once, before the slow starts: if it is already cancelled, the speeds stay as
// they are and the flag is cleared at once.
engine::Task<> Monster::SlowDebuff(float slowAmount, float delay,
                                   engine::CancellationToken cancellationToken) {
    if (isSlowed) {
        co_return;
    }
    // Taken before the wait, because afterwards the monster is reached through this handle and not
    // through the raw this pointer.
    const engine::Handle<Monster> self(this);
    const float savedRunSpeed = runSpeed_;
    const float savedWalkSpeed = walkSpeed_;
    isSlowed = true;
    if (!cancellationToken.IsCancellationRequested()) {
        runSpeed_ = runSpeed_ / slowAmount;
        walkSpeed_ = walkSpeed_ / slowAmount;
        monsterFsm->moveSpeed(runSpeed_);
        co_await engine::DelaySeconds(delay);
    }
    Monster& slowed = *self; // the monster may have gone meanwhile
    slowed.runSpeed_ = savedRunSpeed;
    slowed.walkSpeed_ = savedWalkSpeed;
    slowed.isSlowed = false;
}

// The combat values behind the getters are not listed, since Define fills them from the record.
void Monster::Reflect(engine::TypeBuilder<Monster>& type) {
    type.Field("_canvas", &Monster::_canvas)
        .Field("distanceToPlayer", &Monster::distanceToPlayer)
        .Field("health", &Monster::health)
        .Field("currenthealth", &Monster::currenthealth)
        .Field("healthbar", &Monster::healthbar)
        .Field("TmpName", &Monster::TmpName)
        .Field("TmpLevel", &Monster::TmpLevel)
        .Field("_name", &Monster::_name)
        .Field("skinnedMesh", &Monster::skinnedMesh)
        .Field("bonePoint", &Monster::bonePoint)
        .Field("transformCenter", &Monster::transformCenter)
        .Field("folderName", &Monster::folderName);
}

void Monster::ReflectTransformCenterInfo(engine::TypeBuilder<TransformCenterInfo>& type) {
    type.Field("Size", &TransformCenterInfo::Size).Field("BonePoint", &TransformCenterInfo::BonePoint);
}

} // namespace Core::AI::BASE
