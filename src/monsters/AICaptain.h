#pragma once
// The registry of live monsters, a single-instance service: monsters join at every activation and leave at
// death, and after every change the player's brain gets a copy. It also raises the level-up notification.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/GameEvent.h"
#include "src/core/Singleton.h"
#include "src/monsters/Brain.h"

#include <vector>

class AICaptain : public CORE::General::Singleton<AICaptain> {
public:
    // Appends the monster, with no test for a duplicate, then hands the brain a copy.
    void AddMonster(Brain::MonsterHandle monster);
    // Removes the monster's first entry (nothing when absent), then hands the brain a copy either way.
    void RemoveMonster(Brain::MonsterHandle monster);
    void LevelUpPlayer();

    static void Reflect(engine::TypeBuilder<AICaptain>& type);

    std::vector<Brain::MonsterHandle> AvailableMonsters; // in registration order

private:
    void TellBrain();

    engine::Handle<Brain> _brain;
    engine::Handle<GameEvent> levelUpEvent;
};
