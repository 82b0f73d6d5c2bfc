#pragma once
// The spells that hand out projectiles from the spell caster's release points, which scene data binds to
// the cast notification or to animation moments. The declared type of a projectile's spell.
#include "src/combat/Spell.h"

namespace Core::Player::Spell {

class SingleTarget : public Spell {};

} // namespace Core::Player::Spell
