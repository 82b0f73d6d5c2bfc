#pragma once
// The physics module's hook into the frame: a Bullet world stepped in every fixed step, trigger contacts
// reported after the step, and the ray and sphere queries.
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Ray.h"
#include "engine/physics/PhysicsSettings.h"

#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Runtime;

namespace detail {
class BulletWorld;
}

// The nearest thing a ray met. A ray that meets nothing leaves every field cleared, the point at the origin.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Handle<Collider> collider;
};

// Whether a query sees trigger colliders.
enum class TriggerQuery { Collide, Ignore };

class PhysicsSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Physics; }
    explicit PhysicsSystem(Runtime& runtime);
    ~PhysicsSystem() override;

    // The running runtime's system.
    static PhysicsSystem& Current();

    // The project's settings asset (the first PhysicsSettings of the loaded project, taken when the system is
    // made and at every scene load until one is found), or the one given, or the defaults.
    const PhysicsSettings& Settings() const;
    // Validates the asset and uses it from now on; it must outlive its use.
    void SetSettings(const PhysicsSettings& settings);

    // The nearest collider the ray enters within maxDistance (infinite: no limit) on the layers of the mask.
    // The direction need not be of unit length; a zero or undefined one meets nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Collide);
    // The same along a ray, such as a camera makes from a screen point.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Collide) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
    }
    // Replaces the list with every collider on the layers of the mask that the sphere touches, in the
    // same order for the same world; returns how many. They stand until the end of the frame at least.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                         LayerMask mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide);

    // Takes every moved, re-parented or rescaled object's pose into the world now.
    void SyncTransforms();
    // What every query does first: the sync, unless one already ran in this frame since the last step.
    void SyncIfStale();
    // One simulation step: object poses in, bodies moved, their poses out, new trigger contacts collected.
    void Step(float deltaTime);
    // Reports the contacts of the last step to the components of both objects that are still active.
    void DispatchContacts();

    void OnSceneBuilt(Scene& scene) override;
    void OnSimulate(float fixedDeltaTime) override { Step(fixedDeltaTime); }
    void OnAfterSimulate() override { DispatchContacts(); }

    // The objects in the world: colliders, and bodies that have none of their own (for leak checks).
    size_t SimulatedObjectCount() const;

private:
    // The simulation itself is for the physics components alone; game code asks through the calls above.
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    detail::BulletWorld& World() { return *world_; }
    void AdoptProjectSettings();

    Runtime& runtime_;
    std::unique_ptr<PhysicsSettings> defaults_;
    Handle<PhysicsSettings> settings_;
    std::unique_ptr<detail::BulletWorld> world_;
    int64_t syncedFrame_ = -1;
};

} // namespace engine
