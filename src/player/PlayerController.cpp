/*
 * Steers the agent by polling: FixedUpdate hands straight to MoveToHit, which goes from mouse
 * position to camera ray to ray hit to destination and keeps no state of its own between steps.
 */
#include "src/player/PlayerController.h"

#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/view/Camera.h"
#include "src/core/RequireField.h"

namespace RPG::Player::Control {

void PlayerController::FixedUpdate() {
    MoveToHit();
}

void PlayerController::MoveToHit() {
    const engine::InputSystem& input = engine::InputSystem::Current();
    if (!input.GetMouseButton(0)) {
        return;
    }
    // Looked up afresh in each step with the button down, so a missing camera throws only then.
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        throw engine::MissingReferenceError("PlayerController on '" + GetObject().GetName() +
                                            "': no camera is tagged \"MainCamera\"");
    }
    const glm::vec2 mouse = input.MousePosition();
    engine::RaycastHit hit;
    // A ray that hits nothing sets no destination, and agent is looked up only after a hit.
    if (engine::PhysicsSystem::Current().Raycast(camera->ScreenPointToRay(glm::vec3(mouse, 0.0f)), hit)) {
        CORE::General::RequireField(agent, *this, "agent").SetDestination(hit.point);
    }
}

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& type) {
    type.Field("agent", &PlayerController::agent).Field("animator", &PlayerController::animator);
}

} // namespace RPG::Player::Control
