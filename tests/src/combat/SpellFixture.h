#pragma once
// A player ready to cast: driver, animation keys, brain, spell caster and animator with one cast state per
// spell, a super state that lists the four spells, the sound service with a tone per key, and the spells'
// notifications and stat bonuses. Fields are filled through the type registry, as loading would.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/combat/BasicShot.h"
#include "src/combat/DescentTears.h"
#include "src/combat/HopeFall.h"
#include "src/combat/MindBlow.h"
#include "src/combat/SpellButton.h"
#include "src/combat/SpellCaster.h"
#include "src/core/BoolVariable.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerCondition.h"
#include "src/player/PlayerFsm.h"
#include "src/player/PlayerSuperState.h"
#include "src/player/StatBonus.h"

#include <string>
#include <vector>

namespace spelltest {

// Writes a registered field through the registry; V must be the field's exact C++ type.
template <typename V>
void Set(engine::Object& owner, const char* field, const V& value) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().TypeOf(owner);
    const engine::FieldInfo* info = type == nullptr ? nullptr : type->FindField(field);
    if (info == nullptr) {
        throw engine::ArgumentError(std::string("no registered field ") + field);
    }
    *static_cast<V*>(info->address(&owner)) = value;
}

template <typename V>
V Get(engine::Object& owner, const char* field) {
    const engine::FieldInfo* info = engine::TypeRegistry::Instance().TypeOf(owner)->FindField(field);
    return *static_cast<V*>(info->address(&owner));
}

// A condition whose answer the test sets.
class TestCondition : public Core::Player::FSM::PlayerCondition {
public:
    bool holds = true;
    bool IsEnter(Core::FSM::PlayerFsm&) override { return holds; }
};

// Keeps every hit the on-hit notification carries.
class HitRecorder : public CORE::Events::Base::IEventListener<Others::Projectile::DamageInfo> {
public:
    explicit HitRecorder(std::vector<Others::Projectile::DamageInfo>& hits) : hits_(hits) {}
    void RaiseEvent(Others::Projectile::DamageInfo hit) override { hits_.push_back(hit); }

private:
    std::vector<Others::Projectile::DamageInfo>& hits_;
};

// Keeps every payload a typed notification carries, while it lives.
template <typename T>
class PayloadCounter : public CORE::Events::Base::IEventListener<T> {
public:
    explicit PayloadCounter(CORE::Events::Base::GenericGameEvent<T>& event) : event_(event) {
        event.RegisterListener(*this);
    }
    ~PayloadCounter() override { event_.UnRegisterListener(*this); }
    void RaiseEvent(T payload) override { payloads.push_back(payload); }

    std::vector<T> payloads;

private:
    CORE::Events::Base::GenericGameEvent<T>& event_;
};

class SpellFixture {
public:
    // Every cast state lasts `castLength` seconds at speed 1.
    explicit SpellFixture(float castLength = 1.0f);

    // Frames until the ability slot is free again (at most `limit`); returns how many ran.
    int StepUntilSlotFree(int limit = 600);
    int Voices() { return static_cast<int>(runtime.GetSystem<engine::AudioSystem>().VoiceCount()); }
    bool SlotFree() const { return fsm->currentAbilityStatus == StateMachine::Status::Active; }

    engine::Runtime runtime;
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();

    GameEvent& castEvent = Named<GameEvent>("CastEvent");
    GameEvent& prepareEvent = Named<GameEvent>("PrepareEvent");
    Core::EVENTS::DamageEvent::OnHitEvent& onHit = Named<Core::EVENTS::DamageEvent::OnHitEvent>("OnHit");
    Core::EVENTS::AimSpellEvent::AimSpellEvent& aimEvent =
        Named<Core::EVENTS::AimSpellEvent::AimSpellEvent>("AimDescentTearsEvent");
    BoolVariable& movementLock = Named<BoolVariable>("isMovementLocked");
    BoolVariable& aimFlag = Named<BoolVariable>("isAim");
    Core::Player::Data::AttackDamage& attackDamage = Named<Core::Player::Data::AttackDamage>("AttackDamage");
    Core::Player::Data::CritChance& critChance = Named<Core::Player::Data::CritChance>("CritChance");
    Core::Player::Data::CritRate& critRate = Named<Core::Player::Data::CritRate>("CritRate");
    TestCondition& condition = Named<TestCondition>("Condition");
    Core::Player::FSM::PlayerSuperState& combat = Named<Core::Player::FSM::PlayerSuperState>("CombatState");

    Core::Player::Spell::BasicShot& basicShot = Named<Core::Player::Spell::BasicShot>("BasicShot");
    Core::Player::Spell::MindBlow& mindBlow = Named<Core::Player::Spell::MindBlow>("MindBlow");
    Core::Player::Spell::HopeFall& hopeFall = Named<Core::Player::Spell::HopeFall>("HopeFall");
    Core::Player::Spell::DescentTears& descentTears =
        Named<Core::Player::Spell::DescentTears>("DescentTears");

    // What the notifications saw.
    int casts = 0;
    int prepares = 0;
    std::vector<Others::Projectile::DamageInfo> hits;

    engine::SceneObject* indicatorTemplate = nullptr;
    engine::SceneObject* effectTemplate = nullptr;
    engine::Handle<engine::SceneObject> player;
    engine::Handle<Core::FSM::PlayerFsm> fsm;
    engine::Handle<SpellCaster> caster;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Camera> camera;
    HitRecorder hitRecorder{hits};
    SpellButton* mindBlowButton = nullptr;
    SpellButton* hopeFallButton = nullptr;
    SpellButton* descentTearsButton = nullptr;

private:
    template <typename T>
    T& Named(const char* name) {
        T& asset = assets.CreateInstance<T>();
        asset.SetName(name);
        return asset;
    }
    void MakeSoundService();
    void CountRaises(GameEvent& event, int& count);
    engine::AnimatorController& MakeController(float castLength);
    void MakeTemplates();
    void ConfigureSpells();
    SpellButton& MakeButton(const char* name);
    void MakePlayer(engine::AnimatorController& controller);
};

} // namespace spelltest
