#pragma once
// The game's typed notifications and their listeners, one pair per payload. They add nothing to their
// bases; each only fixes the payload.
#include "src/combat/AimSpellVariables.h"
#include "src/combat/DamageInfo.h"
#include "src/core/GenericGameEvent.h"
#include "src/core/GenericGameEventListener.h"
#include "src/monsters/MonsterDeadInfo.h"

#include <cstdint>

namespace Core::EVENTS {
// The game raises none; scenes may.
class GameEventInt : public CORE::Events::Base::GenericGameEvent<int32_t> {};
class IntGameEventListener : public CORE::Events::Base::PayloadListener<int32_t> {};
} // namespace Core::EVENTS

namespace Core::EVENTS::MonsterDeadEvent {
// Raised once per monster death, with the experience it grants and where it fell.
class MonsterDeadEvent : public CORE::Events::Base::GenericGameEvent<MonsterDeadInfo> {};
class MonsterDeadListener : public CORE::Events::Base::PayloadListener<MonsterDeadInfo> {};
} // namespace Core::EVENTS::MonsterDeadEvent

namespace Core::EVENTS::DamageEvent {
// Raised by a player spell's damage roll, once per hit, before the damage is applied.
class OnHitEvent : public CORE::Events::Base::GenericGameEvent<Others::Projectile::DamageInfo> {};
class OnHitListener : public CORE::Events::Base::PayloadListener<Others::Projectile::DamageInfo> {};
} // namespace Core::EVENTS::DamageEvent

namespace Core::EVENTS::AimSpellEvent {
// Raised when the aimed area spell starts aiming, with its reach and radius.
class AimSpellEvent : public CORE::Events::Base::GenericGameEvent<Core::Player::Spell::AimSpellVariables> {};
class AimSpellListener : public CORE::Events::Base::PayloadListener<Core::Player::Spell::AimSpellVariables> {
};
} // namespace Core::EVENTS::AimSpellEvent
