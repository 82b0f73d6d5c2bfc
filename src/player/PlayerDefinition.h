#pragma once
// The player's body: the death mark, maximum and current health, the link to the progress record, and the
// heads-up display it keeps. It restores the saved game when the player is created and derives its health
// from the Health bonus.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/combat/ICombatEntity.h"
#include "src/monsters/MonsterDeadInfo.h"
#include "src/player/PlayerData.h"

#include <cstdint>

namespace Core::Player {

class PlayerDefinition : public engine::Component, public Core::Combat::ICombatEntity {
public:
    bool isDead = false; // written only by the hit handler and Review
    int32_t exactHealth() const { return exactHealthValue; }
    int32_t currentHealth = 0;

    // Loads the saved game (or makes and saves a new one) before anything reads it.
    void Awake() override;
    void Start() override;

    // Full health from the Health bonus, the root transform, and the whole display.
    void Define();
    void ResetPlayerUI();
    // Health bar and the health, name, combat power and level labels.
    void UpdateUI();
    // Experience bar and labels, from the record; the argument only lets the death notification call it.
    void UpdateXpUI(MonsterDeadInfo deadInfo);
    // The revival: Define, then alive again.
    void Review();
    // Shows the level-up banner for 2000 ms of game time; started without waiting.
    void LevelUpEffect();

    Data::PlayerData& Record() const;

    static void Reflect(engine::TypeBuilder<PlayerDefinition>& type);

private:
    int32_t exactHealthValue = 0; // written only by Define
    engine::Handle<Data::PlayerData> playerData;
    engine::Handle<engine::Image> healthBar;
    engine::Handle<engine::Image> xpBar;
    engine::Handle<engine::Text> tmpCurrentHealth;
    engine::Handle<engine::Text> tmpExactHealth;
    engine::Handle<engine::Text> tmpcurrentXp;
    engine::Handle<engine::Text> tmprequiredXp;
    engine::Handle<engine::Text> tmpName;
    engine::Handle<engine::Text> tmpCombatPower;
    engine::Handle<engine::Text> tmpLevel;
    engine::Handle<engine::Text> leveleffecttext;
    engine::Handle<engine::SceneObject> leveupobj;
};

} // namespace Core::Player
