#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::Maths {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // The floor can land one ulp short for values just below a multiple; the clamp keeps the result in range.
    const float wrapped = t - std::floor(t / length) * length;
    return wrapped >= length ? 0.0f : std::max(wrapped, 0.0f);
}

float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + toTarget / distance * maxDistanceDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    if (!(smoothTime > 0.0f)) {
        // No smoothing: the spring is infinitely stiff, so only the speed limit holds the step back.
        const float reached = MoveTowards(current, target, maxSpeed * deltaTime);
        velocity = (reached - current) / deltaTime;
        return reached;
    }
    // The spring's exact decay exp(-omega dt) is replaced by its accurate rational approximation, which
    // stays stable for any step.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float drive = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * drive) * decay;
    float result = limitedTarget + (change + drive) * decay;
    // A critically damped spring never passes its target; the approximation could, so clip it there.
    const bool passed = current < target ? result > target : (current > target && result < target);
    if (passed) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime,
                      maxSpeed);
}

float RoundToEven(float value) {
    const float lower = std::floor(value);
    if (value - lower != 0.5f) {
        return std::round(value);
    }
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

float RoundHalfAwayFromZero(float value) {
    return std::round(value);
}

double RoundHalfAwayFromZero(double value) {
    return std::round(value);
}

} // namespace engine::Maths
