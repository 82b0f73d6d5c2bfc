#include "engine/physics/CharacterController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace engine {

namespace {

// The gap kept between the capsule and what it touches, so that the next move does not start in contact.
constexpr float kSkin = 0.005f;
// Overlaps shallower than this are touching, not stuck.
constexpr float kTouching = 1e-3f;
// Height changes smaller than this on a floor are rounding.
constexpr float kLevel = 1e-4f;
// How far past a touched wall a step's floor is looked for.
constexpr float kStepProbe = 0.05f;
constexpr int kMaxSlides = 4;
constexpr int kMaxPushOuts = 4;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One move's walk through the world: the capsule's centre and what it met.
class Walk {
public:
    Walk(detail::BulletWorld& world, detail::PhysicsProxy& self, const glm::vec3& center, float floorCosine,
         float stepOffset)
        : world_(&world), self_(&self), center_(center), floorCosine_(floorCosine), stepOffset_(stepOffset) {}

    glm::vec3 Center() const { return center_; }
    CollisionFlags Flags() const { return flags_; }
    bool Grounded() const { return grounded_; }
    // Whether a wall met on the way was the side of a floor no higher than a step.
    bool FoundStep() const { return foundStep_; }

    // Out of whatever solid that nothing simulates moved into the capsule since the last move.
    void PushOut() {
        for (int i = 0; i < kMaxPushOuts; ++i) {
            const glm::vec3 push = world_->Penetration(*self_, center_);
            const float depth = glm::length(push);
            if (depth < kTouching) {
                return;
            }
            center_ += push * ((depth + kSkin) / depth);
        }
    }

    // Straight up or down as far as it is free; returns the distance gone.
    float Vertical(float distance) {
        if (distance == 0.0f) {
            return 0.0f;
        }
        detail::SweepHit hit;
        const glm::vec3 target = center_ + kUp * distance;
        if (!world_->Queries().Sweep(*self_, center_, target, hit)) {
            center_ = target;
            return std::fabs(distance);
        }
        const float gone = std::max(0.0f, std::fabs(distance) * hit.fraction - kSkin);
        center_ += kUp * std::copysign(gone, distance);
        Touch(hit.normal);
        return gone;
    }

    // Along the ground: into a wall, the rest of the move follows the wall.
    void Slide(glm::vec3 remaining) {
        glm::vec3 firstWall{0.0f};
        for (int i = 0; i < kMaxSlides && glm::dot(remaining, remaining) > 1e-12f; ++i) {
            detail::SweepHit hit;
            if (!world_->Queries().Sweep(*self_, center_, center_ + remaining, hit)) {
                center_ += remaining;
                return;
            }
            const float length = glm::length(remaining);
            const glm::vec3 direction = remaining / length;
            const float travel = length * hit.fraction;
            // To the touching point, then a skin off the surface (not back along the way: that would cost a
            // skin of every move that starts resting against an edge).
            center_ += direction * travel + hit.normal * kSkin;
            Touch(hit.normal);
            glm::vec3 wall = hit.normal;
            if (wall.y < floorCosine_) {
                // Too steep to walk: a wall, which a walk along the ground never climbs.
                LookForStep(hit.point, direction);
                wall.y = 0.0f;
                const float wallLength = glm::length(wall);
                if (wallLength < 1e-6f) {
                    return;
                }
                wall /= wallLength;
            }
            remaining = direction * (length - travel);
            if (wall.y >= floorCosine_) {
                // Up or down a floor: the same way across, along its surface.
                remaining.y = -(remaining.x * wall.x + remaining.z * wall.z) / wall.y;
                continue;
            }
            remaining -= wall * glm::dot(remaining, wall);
            if (i > 0 && glm::dot(remaining, firstWall) < 0.0f) {
                // Into a corner: only the crease between both walls is left.
                const glm::vec3 crease = glm::cross(firstWall, wall);
                const float creaseLength = glm::dot(crease, crease);
                if (creaseLength < 1e-12f) {
                    return;
                }
                remaining = crease * (glm::dot(crease, remaining) / creaseLength);
            }
            if (i == 0) {
                firstWall = wall;
            }
        }
    }

    // Down by the part that must be undone or was asked for, and further by the reach to a floor below.
    void Land(float required, float reach) {
        const float drop = required + reach;
        detail::SweepHit hit;
        if (drop <= 0.0f || !world_->Queries().Sweep(*self_, center_, center_ - kUp * drop, hit)) {
            center_ -= kUp * required;
            return;
        }
        const float travel = std::max(0.0f, drop * hit.fraction - kSkin);
        if (hit.normal.y >= floorCosine_) {
            center_ -= kUp * travel;
            grounded_ = true;
        } else {
            center_ -= kUp * std::min(required, travel);
        }
        Touch(hit.normal);
    }

private:
    void Touch(const glm::vec3& normal) {
        if (normal.y >= floorCosine_) {
            flags_ = flags_ | CollisionFlags::Below;
        } else if (normal.y <= -floorCosine_) {
            flags_ = flags_ | CollisionFlags::Above;
        } else {
            flags_ = flags_ | CollisionFlags::Sides;
        }
    }

    // A wall touched below the step height may be the side of a step: look down onto it from just past the
    // touching point for a floor no higher than a step above the feet.
    void LookForStep(const glm::vec3& touched, const glm::vec3& direction) {
        const float feet = center_.y - self_->shape.halfLength - self_->shape.radius;
        const float top = feet + stepOffset_ + kSkin;
        glm::vec3 ahead(direction.x, 0.0f, direction.z);
        const float aheadLength = glm::length(ahead);
        if (foundStep_ || stepOffset_ <= 0.0f || touched.y >= top || aheadLength < 1e-6f) {
            return;
        }
        const glm::vec3 probe = glm::vec3(touched.x, top, touched.z) + ahead * (kStepProbe / aheadLength);
        foundStep_ = world_->Queries().FloorBelow(probe, top - feet, floorCosine_);
    }

    detail::BulletWorld* world_;
    detail::PhysicsProxy* self_;
    glm::vec3 center_;
    float floorCosine_;
    float stepOffset_;
    CollisionFlags flags_ = CollisionFlags::None;
    bool grounded_ = false;
    bool foundStep_ = false;
};

} // namespace

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (Proxy() == nullptr) {
        throw InvalidOperationError("the character controller on '" + GetObject().GetName() +
                                    "' is not active");
    }
    if (!IsFinite(motion)) {
        throw ArgumentError("the character controller on '" + GetObject().GetName() +
                            "' was given a motion that is not finite");
    }
    PhysicsSystem& system = *System();
    system.SyncIfStale();
    detail::PhysicsProxy& self = *Proxy();
    Transform& transform = GetTransform();
    const glm::vec3 offset = self.shape.center;
    const glm::vec3 start = transform.GetPosition() + offset;

    const float floorCosine = std::cos(glm::radians(slopeLimit_));
    Walk pushed(system.World(), self, start, floorCosine, stepOffset_);
    pushed.PushOut();
    const glm::vec3 across(motion.x, 0.0f, motion.z);
    const bool walking = glm::dot(across, across) > 1e-12f;
    const float up = std::max(motion.y, 0.0f);
    // Up by the step and as far as asked, along, then down: undo the step, go as far down as asked, and keep
    // to a floor within a step below while walking (only to one touching the capsule while standing).
    auto attempt = [&](float step) {
        Walk walk = pushed;
        const float risen = walk.Vertical(step + up);
        walk.Slide(across);
        walk.Land(std::max(0.0f, risen - up) + std::max(-motion.y, 0.0f),
                  walking ? stepOffset_ : 2.0f * kSkin);
        return walk;
    };
    Walk walk = attempt(0.0f);
    if (walking && walk.FoundStep()) {
        const Walk stepped = attempt(stepOffset_);
        if (stepped.Center().y - pushed.Center().y - up <= stepOffset_ + 2.0f * kSkin) {
            walk = stepped;
        }
    }
    glm::vec3 end = walk.Center();
    if (walk.Grounded() && std::fabs(end.y - pushed.Center().y) < kLevel) {
        end.y = pushed.Center().y; // level ground stays level, whatever the rounding of the sweeps
    }
    if (end != start) {
        transform.SetPosition(end - offset);
    }
    system.World().Place(self, PoseOf(self.shape, transform));
    const float deltaTime = GetObject().GetRuntime().DeltaTime();
    velocity_ = deltaTime > 0.0f ? (end - start) / deltaTime : glm::vec3(0.0f);
    grounded_ = walk.Grounded();
    return walk.Flags();
}

void CharacterController::SetCenter(const glm::vec3& center) {
    center_ = CheckedPoint("center", center);
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = CheckedSize("radius", radius);
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = CheckedSize("height", height);
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit_ = CheckedSlope(degrees);
}

void CharacterController::SetStepOffset(float height) {
    stepOffset_ = CheckedSize("stepOffset", height);
}

float CharacterController::CheckedSlope(float degrees) const {
    if (!std::isfinite(degrees) || degrees < 0.0f || degrees > 90.0f) {
        ThrowBadField("slopeLimit", "must be between 0 and 90 degrees (is " + std::to_string(degrees) + ")");
    }
    return degrees;
}

ColliderShape CharacterController::Shape(const glm::vec3& lossyScale) const {
    CheckedSlope(slopeLimit_);
    CheckedSize("stepOffset", stepOffset_);
    ColliderShape shape = CapsuleShape(CheckedPoint("center", center_), CheckedSize("radius", radius_),
                                       CheckedSize("height", height_), 1, lossyScale);
    shape.upright = true;
    return shape;
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
    type.Field("center", &CharacterController::center_)
        .Field("radius", &CharacterController::radius_)
        .Field("height", &CharacterController::height_)
        .Field("slopeLimit", &CharacterController::slopeLimit_)
        .Field("stepOffset", &CharacterController::stepOffset_);
}

} // namespace engine
