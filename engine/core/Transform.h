#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the parent-child tree itself.
// Forward is +Z, up is +Y, right is +X; Euler angles are degrees applied Z, then X, then Y.
#include "engine/core/Component.h"
#include "engine/core/TransformChanges.h"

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

    // Inline: most objects that game code asks are roots, whose world pose is their local one.
    glm::vec3 GetPosition() const {
        return parent_ == nullptr ? localPosition_ : parent_->TransformPoint(localPosition_);
    }
    glm::quat GetRotation() const {
        return parent_ == nullptr ? localRotation_ : parent_->GetRotation() * localRotation_;
    }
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

    // Whether this transform or an ancestor moved, or it was re-parented, since its flag was last cleared
    // (a new transform has changed); whoever mirrors poses (physics) clears it.
    bool HasChanged() const;
    void ClearChanged();

    // Whether a component keeps its own copy of this transform's local position (an interface element's
    // anchored position): then a change of the local position or of the parent, made past that component,
    // calls the mirror hook. Rotation, scale and an ancestor's move stay silent.
    bool IsMirrored() const { return mirrored_; }
    void SetMirrored(bool mirrored) { mirrored_ = mirrored; }
    using MirrorHook = void (*)(const Transform&);
    // One hook for every runtime: the interface installs it, and it only marks what it finds above.
    static void SetMirrorHook(MirrorHook hook);

    ~Transform() override;

private:
    friend class Runtime;
    friend class TransformChanges;
    // A move costs the same whatever hangs below: the flags of the subtree are read through the ancestors'
    // stamps, and only watches are told, found through the counts of watches below.
    void MarkChanged();
    void ListWatches();
    void DetachFromParent();
    // Adds to the count of watches below every ancestor.
    void CountWatchesAbove(int64_t delta);
    // Watches on this transform and below it.
    int64_t WatchWeight() const;
    static uint64_t NextChangeStamp();
    void TellMirror() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t movedAt_ = NextChangeStamp(); // when it last moved or was re-parented itself
    uint64_t clearedAt_ = 0;               // when its flag was last cleared
    TransformWatch* watches_ = nullptr;    // on this transform
    uint32_t watchedBelow_ = 0;            // watches on its descendants
    bool mirrored_ = false;
};

// Rotation helpers in the same conventions.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
// A rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a zero
// forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

} // namespace engine
