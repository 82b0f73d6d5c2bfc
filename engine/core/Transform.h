#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the parent-child tree itself.
// Forward is +Z, up is +Y, right is +X; Euler angles are degrees applied Z, then X, then Y.
#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Transform final : public Component {
public:
    glm::vec3 GetLocalPosition() const { return localPosition_; }
    glm::quat GetLocalRotation() const { return localRotation_; }
    glm::vec3 GetLocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);

    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    // The world scale as a vector (exact for unrotated or uniformly scaled chains).
    glm::vec3 GetLossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Rotate(const glm::vec3& eulerDegrees); // in local space

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;

    Transform* GetParent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose is.
    // A null parent makes the object a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    // Room for `count` children in all, so that parenting up to that many here allocates nothing.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    Transform* GetChild(size_t index) const;
    Transform* Find(const std::string& childName) const; // a direct child by name
    Transform& Root();
    bool IsChildOf(const Transform& other) const; // true for itself too

    // Set whenever this transform or an ancestor moves; whoever mirrors poses (physics) clears it.
    bool hasChanged = true;

private:
    friend class Runtime;
    void MarkChanged();
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// Rotation helpers in the same conventions.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
// A rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a zero
// forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

} // namespace engine
