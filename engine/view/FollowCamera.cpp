/*
 * Places its own object behind a followed target, turned the way the target is turned. It is
 * listed with the ViewSystem while enabled, and UpdatePose computes the pose anew from the target
 * at each call, with no smoothing. Without a target the object stays where it was.
 */
#include "engine/view/FollowCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/view/ViewSystem.h"

namespace engine {

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& type) {
    type.Field("fieldOfView", &FollowCamera::fieldOfView)
        .Field("follow", &FollowCamera::follow)
        .Field("cameraDistance", &FollowCamera::cameraDistance)
        .Field("shoulderOffset", &FollowCamera::shoulderOffset)
        .Field("priority", &FollowCamera::priority)
        .Field("impulseGain", &FollowCamera::impulseGain);
}

void FollowCamera::OnEnable() {
    listing_.Join(*this, GetObject().GetRuntime().GetSystem<ViewSystem>());
}

void FollowCamera::OnDisable() {
    listing_.Leave();
}

void FollowCamera::UpdatePose() {
    const Transform* target = follow.Get();
    if (target == nullptr) {
        return;
    }
    const glm::quat rotation = target->GetRotation();
    const glm::vec3 shoulder = target->GetPosition() + rotation * shoulderOffset;
    // With an unrotated target at the origin, an offset of (0, 1.5, 0) and a distance of 4, the
    // camera stands at (0, 1.5, -4).
    GetTransform().SetPositionAndRotation(shoulder - rotation * glm::vec3(0.0f, 0.0f, cameraDistance),
                                          rotation);
}

} // namespace engine
