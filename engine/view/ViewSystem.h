#pragma once
// The view module's system: the live cameras, follow cameras and shapes, and the camera impulses. After
// every late step it lets the leading follow camera place the main camera, shake included; this is game
// state (where the camera looks), so it runs headless just the same. Drawing is the window's business.
#include "engine/core/EngineSystem.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class FollowCamera;
class Runtime;
class ShapeRenderer;

class ViewSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::View; }
    explicit ViewSystem(Runtime& runtime) : runtime_(runtime) {}

    void OnDraw() override;

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(FollowCamera& camera);
    void Unregister(FollowCamera& camera);
    void Register(ShapeRenderer& shape);
    void Unregister(ShapeRenderer& shape);

    // Enabled cameras and shapes, in no order that drawing may rely on.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<ShapeRenderer*>& Shapes() const { return shapes_; }
    Camera* FindCamera(std::string_view tag) const;
    FollowCamera* LeadingFollowCamera() const;

    void AddImpulse(const glm::vec3& velocity, float frequency, float duration);
    // The sum of the running impulses' shake at this moment.
    glm::vec3 ImpulseOffset() const;
    size_t RunningImpulses() const { return impulses_.size(); }

private:
    struct Impulse {
        glm::vec3 velocity;
        glm::vec3 across;
        float frequency;
        float duration;
        float elapsed;
    };

    Runtime& runtime_;
    std::vector<Camera*> cameras_;
    std::vector<FollowCamera*> followCameras_;
    std::vector<ShapeRenderer*> shapes_;
    std::vector<Impulse> impulses_;
};

// A component's place in one of the view system's lists: taken while the component is enabled, given up when
// it is disabled or freed (shutdown frees components without their disable step).
template <typename T>
class ViewListing {
public:
    ViewListing() = default;
    ViewListing(const ViewListing&) = delete;
    ViewListing& operator=(const ViewListing&) = delete;
    ~ViewListing() { Leave(); }

    void Join(T& member, ViewSystem& system) {
        system.Register(member);
        member_ = &member;
        system_ = &system;
    }
    void Leave() {
        if (system_ != nullptr) {
            system_->Unregister(*member_);
            system_ = nullptr;
        }
    }

private:
    T* member_ = nullptr;
    ViewSystem* system_ = nullptr;
};

} // namespace engine
