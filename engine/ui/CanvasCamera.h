#pragma once
// What the interface needs of a camera: where world points land on the screen, and which layers it sees.
// World-space canvases are drawn through every camera that sees their layer and take touches through
// their event camera. The view module's camera implements it.
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/mat4x4.hpp>

namespace engine {

class CanvasCamera : public Component {
public:
    // Maps a world point (x, y, z, 1) to homogeneous screen pixels: dividing x and y by w gives the pixel,
    // and w is the distance in front of the camera (zero or less: behind it).
    virtual glm::mat4 WorldToScreenMatrix() const = 0;
    virtual uint32_t VisibleLayers() const = 0;

protected:
    CanvasCamera() = default;
};

} // namespace engine
