// Projectiles and area effects: a frame with many player projectiles in flight through a field of
// monsters (contacts, strikes, pools, damage numbers, shakes), and one area-effect pass over a crowd.
#include "bench/BenchFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/ImpulseSource.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/GameTypes.h"
#include "src/combat/AOEBehaviour.h"
#include "src/combat/AfterEffects.h"
#include "src/combat/DamageTextBehaviour.h"
#include "src/combat/ICombatEntity.h"
#include "src/combat/IDamageable.h"
#include "src/combat/ProjectileBehaviour.h"
#include "src/combat/SingleTarget.h"
#include "src/core/ObjectPool.h"
#include "src/core/PooledObject.h"
#include "src/core/TypedGameEvents.h"
#include "src/monsters/Brain.h"
#include "src/player/PlayerFsm.h"
#include "src/player/StatBonus.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using Others::Projectile::DamageInfo;
using Others::Projectile::ProjectileBehaviour;

using bench::SetField;
using bench::SetReference;

// The smallest fighter a strike can reach: a body with a bone point that takes the damage.
class Dummy : public engine::Component, public Core::Combat::ICombatEntity, public IDamageable {
public:
    void ApplyTakenDamage(int32_t damage) override { health -= damage; }
    // Counts the strike, takes the amount off and hands back a task that is already finished, so
    // an awaiting caller has nothing to wait for. BM_ProjectilesInFlight sums the hits counted
    // here.
    engine::Task<> GetHit(IHitInfo& hitInfo) override {
        ++hits;
        ApplyTakenDamage(hitInfo.damageInfo.Amount);
        return engine::Task<>::Completed();
    }
    // A billion points, in 64 bits: GetHit does not test it against zero, so a struck dummy goes
    // on being a target and the load stays the same from the first frame to the last.
    int64_t health = 1'000'000'000;
    int64_t hits = 0;
};

// The player's body and brain, and one spell with a fixed band whose hits may answer with feedback.
struct Battlefield {
    // The runtime member is already built when this body starts. Types are registered before the
    // first object is made, and the spell is wired last, once the player and the brain exist.
    Battlefield() {
        engine::Log::SetEcho(false);
        game::RegisterGameTypes();
        // The registry outlives a Battlefield, while the benchmark library may call a benchmark
        // function several times to settle its iteration count. The test keeps a second
        // Battlefield from registering Dummy again.
        if (engine::TypeRegistry::Instance().Of<Dummy>() == nullptr) {
            engine::TypeRegistry::Instance().Register<Dummy, engine::Component>("BenchDummy");
        }
        // Layer 0 keeps the player out of the area effect's mask, which asks for layer 8 alone.
        player = &MakeFighter("Player", {0.0f, 0.0f, 0.0f}, "Player", 0);
        engine::SceneObject& driver = runtime.CreateObject("Driver");
        brain = &runtime.CreateObject("Brain").AddComponent<Brain>();
        SetReference(*brain, "stateMachine", &driver.AddComponent<Core::FSM::PlayerFsm>());
        SetField(spell, "damageonHit", Core::Player::Spell::Damage{10, 20});
        // The spell is given the addresses of the two stat members, so their values can still be
        // set on the lines that follow.
        SetReference(spell, "critChance", &critChance);
        SetReference(spell, "critRate", &critRate);
        critChance.Value = 20.0f;
        critRate.Value = 50.0f;
        SetReference(spell, "OnHit", &onHit);
    }

    // Makes a target whose parts belong to the runtime; the returned reference is only good while
    // the runtime keeps the object. The position is that of the feet: the bone point sits 1.2
    // above it and the collider's centre 0.9 above it.
    Dummy& MakeFighter(const std::string& name, const glm::vec3& position, const char* tag, int layer) {
        engine::SceneObject& object = runtime.CreateObject(name);
        object.SetTag(tag);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        Dummy& dummy = object.AddComponent<Dummy>();
        dummy.skinnedMesh = &object.AddComponent<engine::SkinnedMeshRenderer>();
        engine::Transform& bone = runtime.CreateObject("Spine", &object.GetTransform()).GetTransform();
        bone.SetLocalPosition({0.0f, 1.2f, 0.0f});
        dummy.bonePoint = &bone;
        object.AddComponent<engine::SphereCollider>().SetCenter({0.0f, 0.9f, 0.0f});
        return dummy;
    }

    // The gameplay scene's answers to a hit: a damage number from two pools and a camera shake.
    void AddFeedback() {
        // Only BM_ProjectilesInFlight calls this. Without it OnHit has no listener from this
        // fixture, so the area-effect benchmark measures rolls and hits without numbers or shakes.
        engine::SceneObject& cameraObject = runtime.CreateObject("UI Camera");
        cameraObject.SetTag("UICamera");
        cameraObject.AddComponent<engine::Camera>();
        engine::SceneObject& effectsObject = runtime.CreateObject("AfterEffects");
        // Inactive while it is wired, so that by the time the object is activated both pools and
        // the impulse source are in place.
        effectsObject.SetActive(false);
        AfterEffects& effects = effectsObject.AddComponent<AfterEffects>();
        SetReference(effects, "normaldamagePool", &NumberPool(Others::Projectile::HitType::NORMAL));
        SetReference(effects, "critdamagePool", &NumberPool(Others::Projectile::HitType::CRIT));
        SetReference(effects, "impulseSource", &effectsObject.AddComponent<engine::ImpulseSource>());
        effectsObject.SetActive(true);
        engine::SceneObject& listenerObject = runtime.CreateObject("OnHit Listener");
        listenerObject.SetActive(false);
        auto& listener = listenerObject.AddComponent<Core::EVENTS::DamageEvent::OnHitListener>();
        listener.GameEvent = &onHit;
        // The lambda holds a reference to the component itself, which must therefore live as long
        // as the listener can be called; both belong to the same runtime.
        listener.Response.AddListener([&effects](const DamageInfo& hit) {
            effects.SpawnDamageText(hit);
            effects.CameraShake(hit);
        });
        listenerObject.SetActive(true);
    }

    // Builds one inactive number as the template, a world-space canvas with a text child, and
    // wraps it in a pool of 32. Each call makes its own template, because the hit type is stored
    // in it.
    CORE::General::ObjectPool& NumberPool(Others::Projectile::HitType hitType) {
        engine::SceneObject& number = runtime.CreateObject("Damage Text");
        number.SetActive(false);
        engine::Canvas& canvas = number.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::RenderMode::WorldSpace;
        engine::RectTransform& rect = engine::RequireRectTransform(number);
        engine::Text& label =
            runtime.CreateObject("Amount", &number.GetTransform()).AddComponent<engine::Text>();
        DamageTextBehaviour& text = number.AddComponent<DamageTextBehaviour>();
        SetField(text, "hitType", hitType);
        SetReference(text, "damageTMP", &label);
        SetReference(text, "canvas", &canvas);
        SetReference(text, "instancetransform", &rect);
        SetField(text, "randomizePos", 0.4f);
        number.AddComponent<CORE::General::PooledObject>().lifeTime = 0.8f;
        return Pool("Damage Pool", number.GetComponent<CORE::General::PooledObject>(), 32);
    }

    // Adds the pool to an inactive object and activates it only after the size and the template
    // are set, so the pool never becomes active half configured. The item must already be complete
    // when it is passed in.
    CORE::General::ObjectPool& Pool(const char* name, CORE::General::PooledObject* item, uint32_t size) {
        engine::SceneObject& object = runtime.CreateObject(name);
        object.SetActive(false);
        CORE::General::ObjectPool& pool = object.AddComponent<CORE::General::ObjectPool>();
        SetField(pool, "poolSize", size);
        SetReference(pool, "objectToPool", item);
        object.SetActive(true);
        return pool;
    }

    // Declared first so that it exists before the constructor's body makes objects in it. The
    // assets and the spell below are handed out by address, so a Battlefield must stay where it
    // was built.
    engine::Runtime runtime;
    Dummy* player = nullptr;
    Brain* brain = nullptr;
    Core::EVENTS::DamageEvent::OnHitEvent onHit;
    Core::Player::Data::CritChance critChance;
    Core::Player::Data::CritRate critRate;
    Core::Player::Spell::SingleTarget spell;
};

// N continuous player projectiles in flight (one released per frame, each out for N frames) through 100
// monsters in ten rows ahead of the player; every strike raises a damage number and a shake.
void BM_ProjectilesInFlight(benchmark::State& state) {
    const int inFlight = static_cast<int>(state.range(0));
    Battlefield field;
    field.AddFeedback();
    std::vector<Dummy*> monsters;
    // Integer division picks the row and the remainder the column: monster 37 stands at x = 7 * 2
    // - 9 = 5 and z = 6 + 3 * 4 = 18. The columns run from x = -9 to 9, the rows from z = 6 to 42.
    for (int i = 0; i < 100; ++i) {
        monsters.push_back(&field.MakeFighter(
            "Monster", {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.0f, 6.0f + (i / 10) * 4.0f}, "Monster",
            8));
    }
    auto strikes = [&monsters] {
        int64_t total = 0;
        for (const Dummy* monster : monsters) {
            total += monster->hits;
        }
        return total;
    };
    engine::SceneObject& shot = field.runtime.CreateObject("Ice Shot");
    shot.SetActive(false);
    shot.AddComponent<engine::RigidBody>().SetUseGravity(false);
    engine::SphereCollider& trigger = shot.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(0.25f);
    // A trigger reports its contacts without being pushed by them, so a monster's collider does
    // not deflect the shot.
    trigger.SetIsTrigger(true);
    ProjectileBehaviour& behaviour = shot.AddComponent<ProjectileBehaviour>();
    behaviour.ForceSpeed = 15.0f;
    SetReference(behaviour, "spell", &field.spell);
    SetReference(behaviour, "mainPrefab", &field.runtime.CreateObject("Glow", &shot.GetTransform()));
    CORE::General::PooledObject& item = shot.AddComponent<CORE::General::PooledObject>();
    // With one release per frame at 60 frames a second, the lifetime sets the number in flight:
    // 200 / 60 gives 3.33 seconds, or 200 shots out at once.
    item.lifeTime = static_cast<float>(inFlight) / 60.0f;
    // Two more than are meant to be out at once, which leaves room for a shot that comes back a
    // frame late.
    CORE::General::ObjectPool& pool = field.Pool("Ice Shot Pool", &item, static_cast<uint32_t>(inFlight + 2));
    std::vector<engine::Transform*> hands;
    for (int i = 0; i < 10; ++i) {
        engine::Transform& hand =
            field.runtime.CreateObject("Hand", &field.player->GetTransform()).GetTransform();
        // Doubled, the offsets -4.5 to 4.5 become x = -9, -7 and so on to 9, so each hand fires
        // down one column of monsters.
        hand.SetLocalPosition({static_cast<float>(i) - 4.5f, 0.6f, 0.5f}); // shots stand at twice the offset
        hands.push_back(&hand);
    }
    size_t next = 0;
    auto frame = [&] {
        // The hands take turns, so every column gets a new shot each tenth frame.
        pool.Release(*hands[next++ % hands.size()]);
        field.runtime.StepFrame();
    };
    for (int i = 0; i < 3 * inFlight; ++i) { // every shot has flown a whole flight: the steady state
        frame();
    }
    // Taken after the warm-up, whose strikes would otherwise be counted. Both sums are made
    // outside the loop and so cost no measured time.
    const int64_t before = strikes();
    for (auto _ : state) {
        frame();
    }
    // The library divides by the iterations: 3000 strikes in 1000 frames show as 3.
    state.counters["strikes/frame"] =
        benchmark::Counter(static_cast<double>(strikes() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProjectilesInFlight)->Arg(200)->Unit(benchmark::kMillisecond);

// One pass of an area effect over N monsters standing in its sphere: the overlap query, then a roll and
// a hit for each.
void BM_AreaEffectPass(benchmark::State& state) {
    Battlefield field;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // A hundred monsters span -3.6 to 3.6 both ways. A corner is 5.1 from the middle, inside
        // the radius of 6. Larger counts add rows along z and eventually leave the sphere.
        field.MakeFighter("Monster", {static_cast<float>(i % 10) * 0.8f - 3.6f, 0.0f, (i / 10) * 0.8f - 3.6f},
                          "Monster", 8);
    }
    engine::SceneObject& object = field.runtime.CreateObject("Descent Tears Area");
    object.SetActive(false);
    object.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    engine::SphereCollider& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(6.0f);
    sphere.SetIsTrigger(true);
    AOEBehaviour& area = object.AddComponent<AOEBehaviour>();
    area.spell = &field.spell;
    area.hitlayerMask = 1u << 8;
    SetReference(area, "sphreCollidder", &sphere);
    // Pass interval and lifetime are both set out of reach before activation, so the area neither
    // strikes by itself nor ends while it is measured.
    SetField(field.spell, "damageoverMS", 1'000'000); // the loop's own pass never comes
    SetField(field.spell, "lifeTime", 1'000'000.0f);
    object.SetActive(true);
    // One frame after activation lets the new objects settle in before the pass is called
    // directly. No frame runs inside the loop, so the crowd stays put.
    field.runtime.StepFrame();
    for (auto _ : state) {
        area.DamagePass();
    }
    // Reports the size of the crowd as set up, not a tally of hits.
    state.counters["struck"] = benchmark::Counter(static_cast<double>(count));
}
BENCHMARK(BM_AreaEffectPass)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
