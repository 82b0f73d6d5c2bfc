#pragma once
// Draws a frame of the runtime's world into the current window: every camera from the lowest depth up
// (its clear, its shapes and particle effects, its world-space canvases), then the screen-space canvases
// over everything.
// It reads the world and changes nothing in it.
#include "engine/ui/UiSystem.h"
#include "engine/view/ShapePass.h"
#include "engine/view/UiPainter.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Camera;
class ParticleEffect;
class Runtime;

class Renderer {
public:
    Renderer(); // needs the window's context current
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws at the size of the runtime's screen, which the window keeps equal to its own.
    void DrawFrame(Runtime& runtime);

private:
    ShapePass shapes_;
    UiPainter painter_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleEffect*> effects_;
    std::vector<UiElement> elements_;
};

} // namespace engine
