#pragma once
// Something that can drop loot, with a chance that grows with the monster's level. Nothing drops loot yet.
namespace Core::Item {

class ILoot {
public:
    virtual ~ILoot() = default;

    virtual float dropChance() const = 0;
    virtual void dropChance(float chance) = 0;
    virtual float dropchanceIncreaseByLevelMonsterLevel() const = 0;
    virtual void dropchanceIncreaseByLevelMonsterLevel(float increase) = 0;

protected:
    ILoot() = default;
};

} // namespace Core::Item
