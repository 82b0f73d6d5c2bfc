/*
 * Keeps the monster list and passes it whole to the brain after each add or remove. The brain then
 * picks its target anew, so even a live target can change here.
 */
#include "src/monsters/AICaptain.h"

#include "src/core/RequireField.h"

#include <algorithm>

void AICaptain::AddMonster(Brain::MonsterHandle monster) {
    AvailableMonsters.push_back(monster);
    TellBrain();
}

void AICaptain::RemoveMonster(Brain::MonsterHandle monster) {
    const auto entry = std::find(AvailableMonsters.begin(), AvailableMonsters.end(), monster);
    if (entry != AvailableMonsters.end()) {
        // One entry per call: with A registered twice, A, B, A becomes B, A.
        AvailableMonsters.erase(entry);
    }
    TellBrain();
}

void AICaptain::LevelUpPlayer() {
    CORE::General::RequireField(levelUpEvent, *this, "levelUpEvent").Raise();
}

void AICaptain::TellBrain() {
    // The list has already changed here, so a missing brain raises its error without undoing that.
    CORE::General::RequireField(_brain, *this, "_brain").UpdateAvailableMonsters(AvailableMonsters);
}

void AICaptain::Reflect(engine::TypeBuilder<AICaptain>& type) {
    type.Field("_brain", &AICaptain::_brain)
        .Field("levelUpEvent", &AICaptain::levelUpEvent)
        .Operation("LevelUpPlayer", &AICaptain::LevelUpPlayer);
}
