/*
 * Tells the type registry about the spell family and the two components that cast spells and show
 * their cooldown. Each derived type names its base as the second template argument, and bases
 * defined in this family are registered ahead of the types built on them.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/AOE.h"
#include "src/combat/BasicShot.h"
#include "src/combat/BloodRitual.h"
#include "src/combat/DamageRoll.h"
#include "src/combat/DescentTears.h"
#include "src/combat/HopeFall.h"
#include "src/combat/MindBlow.h"
#include "src/combat/PowerUp.h"
#include "src/combat/SingleTarget.h"
#include "src/combat/Spell.h"
#include "src/combat/SpellButton.h"
#include "src/combat/SpellCaster.h"
#include "src/player/PlayerAction.h"
#include "src/player/PlayerFsm.h"

namespace game {

// Registers the spells, damage rolls, spell caster and cooldown buttons.
void RegisterSpellTypes(engine::TypeRegistry& registry) {
    using namespace Core::Player::Spell;
    registry.Register<Damage>("Damage", &Damage::Reflect);

    registry.Register<Spell, Core::Player::FSM::PlayerAction>("Spell", &Spell::Reflect);
    // Registered without a Reflect function, so it contributes no fields of its own at this point;
    // BloodRitual and PowerUp are handled the same way.
    registry.Register<SingleTarget, Spell>("SingleTarget");
    registry.Register<AOE, Spell>("AOE", &AOE::Reflect);
    // With no Reflect function passed for it, BasicShot gets its menu entry chained onto the
    // registration instead.
    registry.Register<BasicShot, SingleTarget>("BasicShot")
        .Menu("BasicShot", "CORE/Player/FSM/Spell/BasicShot", 1);
    registry.Register<MindBlow, SingleTarget>("MindBlow", &MindBlow::Reflect);
    registry.Register<HopeFall, AOE>("HopeFall", &HopeFall::Reflect);
    registry.Register<DescentTears, AOE>("DescentTears", &DescentTears::Reflect);
    registry.Register<BloodRitual, Spell>("BloodRitual");
    registry.Register<PowerUp, Spell>("PowerUp");

    registry.Register<SpellCaster, engine::Component>("SpellCaster", &SpellCaster::Reflect);
    registry.Register<SpellButton, engine::Component>("SpellButton", &SpellButton::Reflect);
}

} // namespace game
