/*
 * Clears the window, then takes the enabled cameras through one shared shape pass and one UI
 * painter, and paints the screen canvases last. For each camera, shapes_.Begin must come before
 * shapes and glows are added, and End draws them. The lists are members that are emptied and
 * refilled, so their storage carries over between frames.
 */
#include "engine/view/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Screen.h"
#include "engine/view/Camera.h"
#include "engine/view/ParticleGlow.h"
#include "engine/view/ViewSystem.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine {

Renderer::Renderer() = default;

void Renderer::DrawFrame(Runtime& runtime) {
    const glm::ivec2 size = runtime.GetSystem<Screen>().Size();
    ViewSystem& view = runtime.GetSystem<ViewSystem>();
    UiSystem& ui = runtime.GetSystem<UiSystem>();

    glViewport(0, 0, size.x, size.y);
    // glClear obeys the scissor test and the depth mask, so both are reset before it; otherwise
    // part of the old frame could stay.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    painter_.Begin(size);

    effects_.clear();
    runtime.FindComponents(effects_);
    cameras_.clear();
    for (Camera* camera : view.Cameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras_.push_back(camera);
        }
    }
    // By depth; cameras of equal depth keep the order they were enabled in. A handful, sorted in place.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) {
            std::swap(cameras_[j], cameras_[j - 1]);
        }
    }
    for (const Camera* camera : cameras_) {
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            const glm::vec4& background = camera->backgroundColor;
            glClearColor(background.x, background.y, background.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Keeps the picture of the cameras before it and drops only their depth, so their
            // shapes cannot hide this camera's.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        shapes_.Begin(*camera);
        for (const ShapeRenderer* shape : view.Shapes()) {
            shapes_.Add(*shape);
        }
        for (const ParticleEffect* effect : effects_) {
            // AddGlow tests no layers, unlike Add, so the culling mask is applied here.
            if ((camera->cullingMask & (1u << effect->GetObject().Layer())) != 0) {
                AddParticleGlows(*effect, shapes_);
            }
        }
        shapes_.End();
        elements_.clear();
        ui.LayoutWorldCanvases(*camera, elements_);
        painter_.Paint(elements_);
    }
    elements_.clear();
    ui.LayoutScreenCanvases(elements_);
    painter_.Paint(elements_);
    painter_.End();
}

} // namespace engine
