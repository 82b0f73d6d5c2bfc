#pragma once
// What the projectile and area-effect tests share: a headless world with the player's body, its brain, a
// single-target spell with a fixed band, and fighters to strike, each a body with a bone point and a
// skinned mesh that keeps the hits it takes.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/SphereCollider.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/combat/ICombatEntity.h"
#include "src/combat/IDamageable.h"
#include "src/combat/IHitInfo.h"
#include "src/combat/SingleTarget.h"
#include "src/core/TypedGameEvents.h"
#include "src/monsters/Brain.h"
#include "src/player/StatBonus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace strike_test {

// A struck fighter: it keeps every record it was hit with and who struck it.
class Fighter : public engine::Component, public Core::Combat::ICombatEntity, public IDamageable {
public:
    void ApplyTakenDamage(int32_t damage) override { health -= damage; }
    engine::Task<> GetHit(IHitInfo& hitInfo) override;
    int32_t health = 100;
    std::vector<Others::Projectile::DamageInfo> hits;
    std::vector<const IHitInfo*> strikers;
};

class StrikeScene : public ::testing::Test {
protected:
    StrikeScene();
    ~StrikeScene() override;

    // A fighter standing at `position`, its body mesh (a capsule 1.8 high) on its origin, its bone point
    // 1.2 up, and a sphere collider of `radius` around its middle on its own object.
    Fighter& MakeFighter(const std::string& name, const glm::vec3& position,
                         const std::string& tag = "Monster", float radius = 0.5f);
    // Every error line logged since the test began.
    static int Errors();

    engine::Runtime runtime;
    Fighter* player = nullptr;
    Brain* brain = nullptr;
    Core::EVENTS::DamageEvent::OnHitEvent onHit;
    std::vector<Others::Projectile::DamageInfo> raised; // what the spell's notification carried
    Core::Player::Data::CritChance critChance;
    Core::Player::Spell::SingleTarget spell; // every hit takes 10, never critical
};

} // namespace strike_test
