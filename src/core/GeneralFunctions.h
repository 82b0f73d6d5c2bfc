#pragma once
// Keeps the view fitted to the way the phone is held: in portrait the virtual camera widens and the
// interface canvas takes its portrait scale and place, in landscape the landscape ones. Also the vector
// mean that the monster body uses. A single-instance service placed in the gameplay scene.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/FollowCamera.h"
#include "src/core/Singleton.h"

#include <glm/vec3.hpp>

namespace CORE::General {

class GeneralFunctions : public Singleton<GeneralFunctions> {
public:
    // The mean of the three components ((x + y) + z, divided by 3), whatever the name says.
    float GetMedianOfVector3(glm::vec3 bounds) const;

    // Fits the view every frame, and once more 2000 ms of game time after the first frame.
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<GeneralFunctions>& type);

private:
    static engine::Task<> CheckAgainLater(engine::Handle<GeneralFunctions> self);
    // Portrait and landscape orientations write their values again every frame; any other reading
    // (unknown, automatic rotation) leaves the last ones in place.
    void CheckOrientation();
    void FixPortrait();
    void FixLandScape();
    // Only x and y of the position are used. A camera or canvas that is not set is skipped, after one
    // error line naming it.
    void Apply(float fieldOfView, const glm::vec3& scale, const glm::vec3& position);

    engine::Handle<engine::FollowCamera> mainCamera;
    engine::Handle<engine::RectTransform> canvasRect;
    glm::vec3 landscapeCanvasScale{0.0f};
    glm::vec3 landscapeCanvasPosition{0.0f};
    glm::vec3 portraitCanvasScale{0.0f};
    glm::vec3 portraitCanvasPosition{0.0f};

    bool reportedMissing_ = false;
};

} // namespace CORE::General
