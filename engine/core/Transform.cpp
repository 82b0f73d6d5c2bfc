/*
 * Stores each transform's pose relative to its parent and works out matrices and world scale up
 * the parent chain at each call. A change takes a fresh stamp from one clock, which descendants
 * find by looking upwards in HasChanged. Watches are served the other way: a move walks down the
 * subtree and lists them, using watchedBelow_ to skip branches that hold none. SetParent has to
 * keep those counts, the child lists and the runtime's root lists in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/Runtime.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {
// Orders moves and clears of change flags; one main loop, so a plain counter.
uint64_t changeClock = 0;
// One hook serves the transforms of all runtimes; TellMirror calls it for those marked as
// mirrored.
Transform::MirrorHook mirrorHook = nullptr;

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// The remainder keeps the sign of its input, so -90 stays -90 and then becomes 270, while 450
// gives 90.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped;
}

// An axis with a zero divisor yields 0 instead of infinity: (2, 3, 4) by (2, 0, 1) gives (1, 0,
// 4).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}
} // namespace

// The rightmost factor acts first, so the order is roll, pitch, yaw. QuatToEuler takes apart this
// same order, and the two must change together.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::quat yaw = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y;
    float z;
    // Near a pitch of 90 or -90, yaw and roll turn about the same axis and cannot be told apart.
    // Roll is then set to 0 and yaw carries the whole turn: pitch 90, yaw 30, roll 10 comes back
    // as pitch 90, yaw 20, roll 0.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

// Builds a rotation that takes local z to the forward direction, with y as near to the up vector
// as that allows. A forward vector of almost no length gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Looking straight along the up vector: any right-hand side will do; keep it stable.
        right = glm::cross(glm::vec3(0, 0, 1), f);
        // Reached when forward lies along z as well as along up; the x axis is then sure to be
        // perpendicular to it.
        if (glm::length(right) < 1e-6f) {
            right = glm::cross(glm::vec3(1, 0, 0), f);
        }
    }
    right = glm::normalize(right);
    // Both inputs are perpendicular unit vectors, so the result has unit length already.
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkChanged();
    TellMirror();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Normalized at each set, so that rounding from repeated Rotate calls does not pile up in the
    // length.
    localRotation_ = glm::normalize(rotation);
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkChanged();
}

// A plain product per axis that ignores rotation: parent (2, 1, 1) and child (3, 1, 1) give (6, 1,
// 1) however the child is turned.
glm::vec3 Transform::GetLossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->GetLossyScale() * localScale_;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ == nullptr ? position : parent_->InverseTransformPoint(position));
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(parent_ == nullptr ? rotation : glm::inverse(parent_->GetRotation()) * rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // The same arithmetic as SetPosition then SetRotation (the parent's pose does not depend on this
    // transform), with one pass over the subtree instead of two.
    if (parent_ == nullptr) {
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
    } else {
        localPosition_ = parent_->InverseTransformPoint(position);
        localRotation_ = glm::normalize(glm::inverse(parent_->GetRotation()) * rotation);
    }
    MarkChanged();
    TellMirror();
}

glm::vec3 Transform::GetEulerAngles() const {
    return QuatToEuler(GetRotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::GetLocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::Forward() const {
    return GetRotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return GetRotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return GetRotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - GetPosition();
    // Returns before LookRotation, whose identity fallback would throw away the present rotation.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Scale acts first, then rotation, then translation. With scale 2, yaw 90 and position (10, 0,
    // 0), the point (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ == nullptr ? local : parent_->LocalToWorldMatrix() * local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

// Only rotation is applied, so the length of the direction is kept whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return GetRotation() * localDirection;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // IsChildOf counts a transform as its own child, so parenting to itself is refused here too.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        throw ArgumentError("cannot parent '" + GetObject().GetName() + "' under its own descendant");
    }
    if (parent != nullptr && &parent->GetObject().GetRuntime() != &GetObject().GetRuntime()) {
        throw ArgumentError("the new parent belongs to another runtime");
    }
    // Read while the old parent is still linked; GetLossyScale, for one, multiplies through
    // parent_.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();
    Transform* const oldParent = parent_;
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        // Needs the new parent_ in place, since the count starts there.
        CountWatchesAbove(WatchWeight());
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent of scale 3 gives a local scale of 2.
        localScale_ = parent_ == nullptr ? worldScale : SafeDivide(worldScale, parent_->GetLossyScale());
    }
    // Covers the scale written directly above, and the case where the local pose is kept and the
    // world pose shifts with the new parent.
    MarkChanged();
    TellMirror();
    // Told last, when links and pose are final. The old parent goes along because the runtime
    // needs it to tell whether the object was a root and which scene it stays in.
    GetObject().GetRuntime().OnParentChanged(GetObject(), oldParent);
}

Transform* Transform::GetChild(size_t index) const {
    if (index >= children_.size()) {
        throw ArgumentError("child index " + std::to_string(index) + " is out of range");
    }
    return children_[index];
}

// Looks at direct children only and returns the first match in child order.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* child : children_) {
        if (child->GetObject().GetName() == childName) {
            return child;
        }
    }
    return nullptr;
}

Transform& Transform::Root() {
    Transform* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    return *root;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

Transform::~Transform() {
    // Freed in any order at shutdown: its watches let go of it, and nothing past it is touched.
    while (watches_ != nullptr) {
        // The loop ends only because Forget unlinks the watch and so moves watches_ on.
        TransformChanges::Forget(*watches_);
    }
}

uint64_t Transform::NextChangeStamp() {
    return ++changeClock;
}

bool Transform::HasChanged() const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // An ancestor's move is measured against this transform's own clear: with clearedAt_ at 7,
        // a parent moved at 8 counts and one moved at 7 does not.
        if (t->movedAt_ > clearedAt_) {
            return true;
        }
    }
    return false;
}

void Transform::ClearChanged() {
    // The clock need not advance here, as the next move takes a higher stamp anyway.
    clearedAt_ = changeClock;
}

void Transform::SetMirrorHook(MirrorHook hook) {
    mirrorHook = hook;
}

void Transform::TellMirror() const {
    if (mirrored_ && mirrorHook != nullptr) {
        mirrorHook(*this);
    }
}

void Transform::MarkChanged() {
    movedAt_ = NextChangeStamp();
    if (watches_ != nullptr || watchedBelow_ != 0) {
        ListWatches();
    }
}

// Moving a transform moves everything under it, so the watches of the whole subtree are listed,
// entering only children that have a watch on or below them.
void Transform::ListWatches() {
    for (TransformWatch* watch = watches_; watch != nullptr; watch = watch->next_) {
        watch->changes_->List(*watch);
    }
    if (watchedBelow_ == 0) {
        return;
    }
    for (Transform* child : children_) {
        if (child->watches_ != nullptr || child->watchedBelow_ != 0) {
            child->ListWatches();
        }
    }
}

// What this subtree adds to each ancestor's watchedBelow_: 2 watches of its own and 3 below make
// 5.
int64_t Transform::WatchWeight() const {
    int64_t weight = watchedBelow_;
    for (const TransformWatch* watch = watches_; watch != nullptr; watch = watch->next_) {
        ++weight;
    }
    return weight;
}

void Transform::CountWatchesAbove(int64_t delta) {
    for (Transform* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        // The sum is done in signed 64 bits, so a negative delta works: 4 and -3 give 1.
        ancestor->watchedBelow_ = static_cast<uint32_t>(ancestor->watchedBelow_ + delta);
    }
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) {
        return;
    }
    // Must come before parent_ is cleared, or the ancestors would keep counting watches that have
    // left.
    CountWatchesAbove(-WatchWeight());
    auto& siblings = parent_->children_;
    // Relies on the parent's list holding this transform; erasing at the end iterator is
    // undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

} // namespace engine
