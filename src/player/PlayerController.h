#pragma once
// Click-to-move: while the primary mouse button is held, each physics step sends the navigation agent to
// the point under the mouse. Nothing else in the game refers to it.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace engine {
class NavMeshAgent;
}

namespace RPG::Player::Control {

class PlayerController : public engine::Component {
public:
    void FixedUpdate() override;

    static void Reflect(engine::TypeBuilder<PlayerController>& type);

private:
    void MoveToHit();

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> animator; // nothing reads it
};

} // namespace RPG::Player::Control
