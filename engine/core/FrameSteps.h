#pragma once
// The repeating steps of the frame loop, and how the engine tells at compile time which of them a component
// type overrides: a type that keeps the base's step is never visited for it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

enum class FrameStep : uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr size_t kFrameStepCount = 3;

using FrameStepMask = uint8_t;
inline constexpr FrameStepMask kEveryFrameStep = 0b111;

constexpr FrameStepMask StepBit(FrameStep step) {
    return static_cast<FrameStepMask>(1u << static_cast<unsigned>(step));
}

namespace detail {
// Name lookup finds the most derived declaration, so `&T::Update` has the base's member type exactly when
// no class between T and the base declares its own. A step that cannot be named from here (a private
// override) counts as overridden.
template <typename T, typename Base>
concept KeepsBaseFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>;
};
template <typename T, typename Base>
concept KeepsBaseUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Base::*)()>;
};
template <typename T, typename Base>
concept KeepsBaseLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>;
};
} // namespace detail

} // namespace engine
