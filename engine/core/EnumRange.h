#pragma once
// The values a serialized enumeration may hold, declared once beside the enumeration so that every reader
// of data refuses a value outside it instead of indexing with it:
//
//     enum class ShapeKind : int32_t { Box = 0, Sphere = 1, Capsule = 2, Plane = 3 };
//     constexpr engine::EnumRange<ShapeKind> EnumRangeOf(ShapeKind) { return {ShapeKind::Box,
//     ShapeKind::Plane}; }
//
// An enumeration nested in a class declares it as a friend inside the class. Every value from `first` to
// `last` is valid.
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumRange {
    E first;
    E last;
};

// Whether EnumRangeOf is declared for E (found by argument-dependent lookup).
template <typename E>
concept HasEnumRange = std::is_enum_v<E> && requires(E value) {
    { EnumRangeOf(value) } -> std::same_as<EnumRange<E>>;
};

// Whether `value` lies inside E's declared range.
template <HasEnumRange E>
constexpr bool IsInEnumRange(E value) {
    constexpr EnumRange<E> range = EnumRangeOf(E{});
    using Underlying = std::underlying_type_t<E>;
    return static_cast<Underlying>(value) >= static_cast<Underlying>(range.first) &&
           static_cast<Underlying>(value) <= static_cast<Underlying>(range.last);
}

} // namespace engine
