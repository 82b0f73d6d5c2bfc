#pragma once
// Descent tears: the area spell the player places by touch. Its initialisation makes the aiming indicator
// (handed to the spell caster) and the area effect once per scene; it holds the movement lock for its
// timeline and ends the aiming when it ends or fails.
#include "src/combat/AOE.h"
#include "src/core/BoolVariable.h"

class SpellCaster;

namespace Core::Player::Spell {

class DescentTears final : public AOE {
public:
    void Initialize(PlayerFsm& fsm) override;

    static void Reflect(engine::TypeBuilder<DescentTears>& type);

protected:
    engine::Task<> Invoke(PlayerFsm& fsm) override;
    engine::Task<> OnFailed(PlayerFsm& fsm) override;
    engine::Task<> OnComplete(PlayerFsm& fsm) override;

private:
    void EnsureIndicator(const PlayerFsm& fsm);
    // Lets go of the movement lock (only while the player lives) and ends the aiming.
    void EndAiming(const PlayerFsm& fsm);

    engine::Handle<BoolVariable> ismovementLocked;
    engine::Handle<SpellCaster> spelcaster; // the caster that holds the indicator
};

} // namespace Core::Player::Spell
