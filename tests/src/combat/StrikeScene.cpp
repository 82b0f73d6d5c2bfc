/*
 * Sets up a scene for testing strikes: a player, a brain tied to a driver, and a spell whose hit
 * event is recorded. Tests add targets with MakeFighter; a struck Fighter notes the hit and its
 * striker, while the listener separately collects what the event carried.
 */
#include "tests/src/combat/StrikeScene.h"

#include "src/combat/DamageRoll.h"
#include "src/player/PlayerFsm.h"
#include "tests/src/core/SerializedFields.h"

namespace strike_test {

// The damage data is copied, but the striker is kept as an address, valid only while that object
// lives. The returned task is already complete, so a caller has nothing to wait for.
engine::Task<> Fighter::GetHit(IHitInfo& hitInfo) {
    hits.push_back(hitInfo.damageInfo);
    strikers.push_back(&hitInfo);
    ApplyTakenDamage(hitInfo.damageInfo.Amount);
    return engine::Task<>::Completed();
}

StrikeScene::StrikeScene() {
    // Must come before MakeFighter adds the first Fighter component.
    testing_support::RegisterTestType<Fighter, engine::Component>("StrikeTestFighter");
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);
    engine::Log::ClearCapture();

    player = &MakeFighter("Player", {0, 0, 0}, "Player");
    engine::SceneObject& driver = runtime.CreateObject("Driver");
    Core::FSM::PlayerFsm& fsm = driver.AddComponent<Core::FSM::PlayerFsm>();
    brain = &runtime.CreateObject("Brain").AddComponent<Brain>();
    testing_support::SetReference(*brain, "stateMachine", &fsm);

    spell.SetName("Bolt Spell");
    // Min and Max are equal, so a roll between them can only give 10 before bonuses.
    testing_support::SetValue(spell, "damageonHit", Core::Player::Spell::Damage{10, 10});
    testing_support::SetReference(spell, "critChance", &critChance);
    testing_support::SetReference(spell, "OnHit", &onHit);
    engine::SceneObject& listenerObject = runtime.CreateObject("OnHit Listener");
    listenerObject.SetActive(false);
    auto& listener = listenerObject.AddComponent<Core::EVENTS::DamageEvent::OnHitListener>();
    listener.GameEvent = &onHit;
    listener.Response.AddListener(
        [this](const Others::Projectile::DamageInfo& hit) { raised.push_back(hit); });
    listenerObject.SetActive(true);
}

StrikeScene::~StrikeScene() {
    // The log is shared by the whole process, so capturing must not carry over into later tests.
    engine::Log::SetCapture(false);
}

Fighter& StrikeScene::MakeFighter(const std::string& name, const glm::vec3& position, const std::string& tag,
                                  float radius) {
    engine::SceneObject& object = runtime.CreateObject(name);
    object.SetTag(tag);
    object.GetTransform().SetPosition(position);
    Fighter& fighter = object.AddComponent<Fighter>();
    fighter.skinnedMesh = &object.AddComponent<engine::SkinnedMeshRenderer>();
    engine::Transform& bone = runtime.CreateObject("Spine", &object.GetTransform()).GetTransform();
    // For an unscaled, upright fighter at height 0 the bone is at 1.2 and the collider's centre at
    // 0.9, so the bone lies inside any sphere with a radius above 0.3.
    bone.SetLocalPosition({0.0f, 1.2f, 0.0f});
    fighter.bonePoint = &bone;
    engine::SphereCollider& body = object.AddComponent<engine::SphereCollider>();
    body.SetCenter({0.0f, 0.9f, 0.0f});
    body.SetRadius(radius);
    return fighter;
}

int StrikeScene::Errors() {
    return engine::Log::CountCaptured(engine::LogLevel::Error, "", false);
}

} // namespace strike_test
