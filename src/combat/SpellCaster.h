#pragma once
// The player's spell casting: it computes every spell's damage band on its first frame, follows the touch
// that aims the placed area spell and calls that spell when the touch ends, runs the cooldown buttons when
// a spell is cast, and offers the release points that hand out pooled projectiles (bound from animation
// moments and cast notifications).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/task/Task.h"
#include "engine/view/Camera.h"
#include "src/core/BoolVariable.h"
#include "src/core/ObjectPool.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Core::FSM {
class PlayerFsm;
}
namespace Core::Player::Spell {
class Spell;
class SingleTarget;
class AOE;
} // namespace Core::Player::Spell
class SpellButton;

class SpellCaster : public engine::Component {
public:
    // The aiming indicator, handed over by the placed area spell's initialisation.
    engine::Handle<engine::SceneObject> strikeIndicator;
    engine::Handle<engine::Camera> mainCamera; // turns touch positions into rays

    // Every configured spell's band from the player's current stats, in list order.
    void UpdateSpells();
    // Starts the countdown of the button that the spell's name chooses ("DescentTears", "MindBlow",
    // "HopeFall"; "BasicShot" has none and is ready at once) and clears that spell's cooldown when it
    // ends. Any other name clears nothing. Returns at the countdown's first wait.
    void SpellCasted(float spelcastDuration, const std::string& name);
    // The indicator back at the caster's position.
    void ResetAim();

    // Release points: one pooled projectile each, under the hand, both hands or the staff.
    void CastIceShotLeftHand();
    void CastIceShotRightHand();
    void CastHopeStrikeProjectile();
    void CastIceShotBothHand();
    void CastBasicShot();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<SpellCaster>& type);

private:
    using SpellHandle = engine::Handle<Core::Player::Spell::Spell>;

    static engine::Task<> Countdown(engine::Handle<SpellButton> button, SpellHandle spell, float duration);
    // Follows one touch of the aiming: moved or stationary frames place the indicator, the end calls the
    // spell.
    void Aim(const engine::Touch& touch);
    void MaximizeAimLocation(glm::vec3 hitpoint);
    void PlaceIndicator(glm::vec3 position);
    static void Release(const engine::Handle<CORE::General::ObjectPool>& pool,
                        const engine::Handle<engine::Transform>& root);

    std::vector<SpellHandle> spells;
    engine::Handle<BoolVariable> isAim; // the shared aiming flag: aiming runs only while it is true
    engine::Handle<Core::Player::Spell::AOE> descentTears;
    engine::Handle<Core::Player::Spell::AOE> hopefall;
    engine::Handle<Core::Player::Spell::SingleTarget> mindBlow;
    engine::Handle<Core::Player::Spell::SingleTarget> basicshot;
    engine::Handle<SpellButton> mindblowButton;
    engine::Handle<SpellButton> descenttearsButton;
    engine::Handle<SpellButton> hopefallButton;
    glm::vec3 spellcastLocation{0.0f}; // the aimed target point
    engine::LayerMask groundLayer = 0; // what the aiming ray may hit
    engine::Handle<CORE::General::ObjectPool> iceshotPool;
    engine::Handle<CORE::General::ObjectPool> basicshotPool;
    engine::Handle<engine::Transform> righthandRoot;
    engine::Handle<engine::Transform> lefthandRoot;
    engine::Handle<engine::Transform> middleRoot;
    engine::Handle<engine::Transform> staffRoot;
    bool aimoutofRange = false; // while true the aiming casts no ray
    engine::RaycastHit hit;     // the latest aiming ray's result, kept between frames
    engine::Handle<Core::FSM::PlayerFsm> fsm;
};
