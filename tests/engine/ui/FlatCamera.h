#pragma once
// A camera for the interface's tests, seen straight along +Z without perspective: world (x, y) lands at
// pixel (400 + 100x, 300 + 100y).
#include "engine/ui/CanvasCamera.h"

namespace engine {

class FlatCamera final : public CanvasCamera {
public:
    glm::mat4 WorldToScreenMatrix() const override {
        glm::mat4 m(100.0f);
        m[3] = glm::vec4(400.0f, 300.0f, 0.0f, 1.0f);
        m[2] = glm::vec4(0.0f);
        return m;
    }
    uint32_t VisibleLayers() const override { return 0xffffffffu; }
};

} // namespace engine
