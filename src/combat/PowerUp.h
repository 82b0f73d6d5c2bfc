#pragma once
// A spell with nothing of its own: its cast raises only the cast notification.
#include "src/combat/Spell.h"

namespace Core::Player::Spell {

class PowerUp : public Spell {};

} // namespace Core::Player::Spell
