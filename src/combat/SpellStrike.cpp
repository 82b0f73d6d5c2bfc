#include "src/combat/SpellStrike.h"

#include "src/combat/ICombatEntity.h"
#include "src/combat/IDamageable.h"
#include "src/combat/Spell.h"

namespace Core::Combat {

void StrikeWithSpell(IHitInfo& striker, Core::Player::Spell::Spell& spell,
                     engine::Handle<engine::Transform> target,
                     engine::Handle<engine::Transform>& struckBone) {
    const engine::SceneObject& struck = target.Checked().GetObject();
    struckBone = RequireOn<ICombatEntity>(struck, "ICombatEntity").bonePoint;
    // The roll is complete when it returns; its notification (number, shake) comes before the damage.
    striker.damageInfo = spell.DefineDamage(target).Result();
    RequireOn<IDamageable>(struck, "IDamageable").GetHit(striker).Forget();
}

} // namespace Core::Combat
