/*
 * Works out a stat's points and hands them to its bonus, which derives its value and combat power
 * from them. The changing operations differ only in the number they pass to point(newPoint). Sums
 * and differences are taken unsigned, so they wrap at the 32-bit limits.
 */
#include "src/player/Stat.h"

#include "engine/core/Error.h"

#include <string>

namespace Core::Player {

namespace {

// Points are plain 32-bit counts that the data may push past the range; they wrap rather than being
// undefined.
int32_t WrappingSum(int32_t a, int32_t b) {
    // For example, 2147483647 + 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

void Stat::point(int32_t newPoint) {
    // Stored before the bonus is checked, so the new points stay even when the missing bonus
    // throws.
    Point = newPoint;
    Data::StatBonus* bonus = EffectedBonus.Get();
    if (bonus == nullptr) {
        throw engine::MissingReferenceError("Stat '" + GetName() + "': EffectedBonus " +
                                            (EffectedBonus.IsEmpty() ? "is not set" : "was destroyed"));
    }
    bonus->SetValue(newPoint);
}

void Stat::Initialize() {
    // Zero counts as having no points, so a stat lowered to exactly 0 gets its base points back
    // here.
    point(Point != 0 ? Point : BasePoint);
}

void Stat::Reset() {
    ExtraPointByLevelUp = 1;
    lifetimevalueEarnedByLevelUps = 0;
    point(BasePoint);
}

void Stat::ApplyLevelUp(int32_t playerLevel) {
    // Must come before the extra points are overwritten below. With BasePoint 5 and a divisor of
    // 10, the level-up to 2 after a Reset adds 1 (5 to 6) and stores 5 + 2/10 = 5; the level-up to
    // 3 then adds 5 (6 to 11).
    point(WrappingSum(Point, ExtraPointByLevelUp));
    // A divisor of 0 adds nothing. The quotient is taken in 64 bits so that no level and divisor overflow.
    const int32_t levelPoints =
        ExtraPointIncreaseByXLevel == 0
            ? 0
            : static_cast<int32_t>(static_cast<int64_t>(playerLevel) / ExtraPointIncreaseByXLevel);
    ExtraPointByLevelUp = WrappingSum(BasePoint, levelPoints);
    lifetimevalueEarnedByLevelUps = WrappingSum(lifetimevalueEarnedByLevelUps, ExtraPointByLevelUp);
}

void Stat::Increase(int32_t value) {
    point(WrappingSum(Point, value));
}

void Stat::Decrease(int32_t value) {
    // A negative value raises the points: 5 less -3 is 8.
    point(static_cast<int32_t>(static_cast<uint32_t>(Point) - static_cast<uint32_t>(value)));
}

void Stat::Reflect(engine::TypeBuilder<Stat>& type) {
    type.Field("EffectedBonus", &Stat::EffectedBonus)
        .Field("BasePoint", &Stat::BasePoint)
        .Field("Point", &Stat::Point)
        .Field("ExtraPointByLevelUp", &Stat::ExtraPointByLevelUp)
        .Field("lifetimevalueEarnedByLevelUps", &Stat::lifetimevalueEarnedByLevelUps)
        .Field("ExtraPointIncreaseByXLevel", &Stat::ExtraPointIncreaseByXLevel)
        .Operation("Initialize", &Stat::Initialize)
        .Operation("Reset", &Stat::Reset)
        .Operation("Increase", &Stat::Increase)
        .Operation("Decrease", &Stat::Decrease)
        .Menu("New Stat", "CORE/Player/Stat");
}

} // namespace Core::Player
