#pragma once
// Scalar and vector helpers the walking controllers, cameras and timers share: interpolation, wrapping of
// angles, stepping toward a target, critically damped smoothing and the roundings the game's rules name.
#include <glm/vec3.hpp>

namespace engine::Maths {

float Clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);

// t wrapped into [0, length). [Limit: length > 0; 0 otherwise]
float Repeat(float t, float length);
// The shorter signed turn from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// `current` moved toward `target` by at most maxDelta, never past it (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

// A critically damped spring from `current` toward `target` over deltaTime; `velocity` carries the spring's
// state between calls. The spring never overshoots the target, and its speed is held to maxSpeed.
// [Limit: smoothTime >= 0; 0 reaches the target at once, as fast as maxSpeed allows]
// [Limit: deltaTime > 0; otherwise nothing moves]
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 3.402823466e38f);
// The same for angles in degrees, turning the shorter way around the circle; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = 3.402823466e38f);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundToEven(float value);
// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
float RoundHalfAwayFromZero(float value);
double RoundHalfAwayFromZero(double value);

} // namespace engine::Maths
