#pragma once
// One of the player's seven stats: points that grow at every level-up and drive one stat bonus. Every
// change of points goes through point(v), which stores the points and then recomputes the bonus.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/StatBonus.h"

#include <cstdint>

namespace Core::Player {

class Stat : public engine::DataAsset {
public:
    engine::Handle<Data::StatBonus> EffectedBonus; // re-set to the paired bonus when a save is loaded

    int32_t point() const { return Point; }
    // Stores the points, then sets the bonus's value and combat power from them.
    void point(int32_t newPoint);

    // Base points while the stat has none; otherwise keeps its points and only refreshes the bonus.
    void Initialize();
    void Reset();
    // The growth of one level-up to playerLevel: the extra points of the previous level-up are added, then
    // the next level-up's extra points are computed.
    void ApplyLevelUp(int32_t playerLevel);
    // Unbounded either way.
    void Increase(int32_t value);
    void Decrease(int32_t value);

    static void Reflect(engine::TypeBuilder<Stat>& type);

private:
    int32_t BasePoint = 0;
    int32_t Point = 0;
    int32_t ExtraPointByLevelUp = 0;
    int32_t lifetimevalueEarnedByLevelUps = 0;
    int32_t ExtraPointIncreaseByXLevel = 0; // every this many levels one more point per level-up; 0: never
};

} // namespace Core::Player
