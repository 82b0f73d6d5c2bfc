/*
 * Links the progress record to the player's health and display. Awake has the record initialised,
 * and Start then calls Define, which takes maximum health from the Health bonus, fills current
 * health up to it and redraws everything. Later changes reach the screen only through the update
 * methods: UpdateUI for health, name, combat power and level, and UpdateXpUI for experience. The
 * display methods read the record anew on each call and hold no copy of its numbers.
 */
#include "src/player/PlayerDefinition.h"

#include "engine/core/Transform.h"
#include "engine/task/Delays.h"
#include "src/core/RequireField.h"
#include "src/player/Truncated.h"

#include <string>

namespace Core::Player {

using CORE::General::RequireField;

namespace {

constexpr int64_t kLevelUpBannerMilliseconds = 2000;

// Every number on the display is a plain decimal integer.
void Write(const engine::Handle<engine::Text>& label, const engine::Component& owner, const char* field,
           std::string text) {
    RequireField(label, owner, field).text = std::move(text);
}

void Fill(const engine::Handle<engine::Image>& bar, const engine::Component& owner, const char* field,
          float fraction) {
    RequireField(bar, owner, field).fillAmount = fraction;
}

// Each banner showing hides the banner when its own wait ends, whatever later showings began meanwhile.
engine::Task<> HideAfterBannerTime(engine::Handle<engine::SceneObject> banner) {
    // Two showings can overlap: one at 0 ms and another at 1500 ms means the first wait hides the
    // banner at 2000 ms, 500 ms into the second showing.
    co_await engine::DelayMilliseconds(kLevelUpBannerMilliseconds);
    // The banner may have been destroyed during the wait, so the handle is resolved only now, and
    // a null result ends the task quietly.
    if (engine::SceneObject* shown = banner.Get()) {
        shown->SetActive(false);
    }
}

} // namespace

// Const for this component only: the record is a separate asset behind the handle, and callers may
// change it through the reference.
Data::PlayerData& PlayerDefinition::Record() const {
    return RequireField(playerData, *this, "playerData");
}

void PlayerDefinition::Awake() {
    Record().Initialize();
}

// Define needs the Health bonus as Initialize leaves it, which is why it runs here and not in
// Awake.
void PlayerDefinition::Start() {
    Define();
}

void PlayerDefinition::Define() {
    // Reads the bonus itself rather than the record's health(), which is only as fresh as the last
    // SetCombatPower. A bonus that grows on level-up changes the maximum only when Define runs
    // again.
    const Data::StatBonus& health = RequireField(Record().Health, *this, "playerData.Health");
    exactHealthValue = TruncatedToInt32(health.value());
    currentHealth = exactHealthValue;
    Instancetransform = &GetTransform();
    // Must follow the two health assignments, since the redraw shows both and divides by the
    // maximum.
    ResetPlayerUI();
}

void PlayerDefinition::ResetPlayerUI() {
    // The maximum is written here and not in UpdateUI, because it changes only in Define, which
    // calls this method.
    Write(tmpExactHealth, *this, "tmpExactHealth", std::to_string(exactHealthValue));
    // The argument merely satisfies the signature; UpdateXpUI ignores it.
    UpdateXpUI(MonsterDeadInfo(Record().currentXP, glm::vec3(0.0f)));
    UpdateUI();
}

void PlayerDefinition::UpdateUI() {
    const Data::PlayerData& record = Record();
    // The casts keep the fraction: 30 of 120 health gives 0.25, where integer division would give
    // 0.
    Fill(healthBar, *this, "healthBar",
         static_cast<float>(currentHealth) / static_cast<float>(exactHealthValue));
    Write(tmpCurrentHealth, *this, "tmpCurrentHealth", std::to_string(currentHealth));
    Write(tmpName, *this, "tmpName", record._name);
    Write(tmpCombatPower, *this, "tmpCombatPower", std::to_string(record.CombatPower));
    Write(tmpLevel, *this, "tmpLevel", std::to_string(record.level()));
}

void PlayerDefinition::UpdateXpUI(MonsterDeadInfo /*deadInfo*/) {
    const Data::PlayerData& record = Record();
    // Experience 45 of a required 100 fills the bar to 0.45.
    Fill(xpBar, *this, "xpBar", static_cast<float>(record.currentXP) / static_cast<float>(record.requiredXP));
    Write(tmprequiredXp, *this, "tmprequiredXp", std::to_string(record.requiredXP));
    Write(tmpcurrentXp, *this, "tmpcurrentXp", std::to_string(record.currentXP));
}

// Health is restored before the death mark is cleared, so the body is never marked alive with its
// old health.
void PlayerDefinition::Review() {
    Define();
    isDead = false;
}

void PlayerDefinition::LevelUpEffect() {
    // The text is set before the banner is activated, so the banner does not appear with the
    // previous level.
    Write(leveleffecttext, *this, "leveleffecttext", "Level Up " + std::to_string(Record().level()));
    engine::SceneObject& banner = RequireField(leveupobj, *this, "leveupobj");
    banner.SetActive(true);
    // The task receives a handle, not the reference, because it outlives this call and the banner
    // might not.
    HideAfterBannerTime(engine::Handle<engine::SceneObject>(&banner)).Forget();
}

void PlayerDefinition::Reflect(engine::TypeBuilder<PlayerDefinition>& type) {
    type.Field("isDead", &PlayerDefinition::isDead)
        .Field("currentHealth", &PlayerDefinition::currentHealth)
        .Field("playerData", &PlayerDefinition::playerData)
        .Field("skinnedMesh", &PlayerDefinition::skinnedMesh)
        .Field("bonePoint", &PlayerDefinition::bonePoint)
        .Field("healthBar", &PlayerDefinition::healthBar)
        .Field("xpBar", &PlayerDefinition::xpBar)
        .Field("tmpCurrentHealth", &PlayerDefinition::tmpCurrentHealth)
        .Field("tmpExactHealth", &PlayerDefinition::tmpExactHealth)
        .Field("tmpcurrentXp", &PlayerDefinition::tmpcurrentXp)
        .Field("tmprequiredXp", &PlayerDefinition::tmprequiredXp)
        .Field("tmpName", &PlayerDefinition::tmpName)
        .Field("tmpCombatPower", &PlayerDefinition::tmpCombatPower)
        .Field("tmpLevel", &PlayerDefinition::tmpLevel)
        .Field("leveleffecttext", &PlayerDefinition::leveleffecttext)
        .Field("leveupobj", &PlayerDefinition::leveupobj)
        .Operation("Define", &PlayerDefinition::Define)
        .Operation("ResetPlayerUI", &PlayerDefinition::ResetPlayerUI)
        .Operation("UpdateUI", &PlayerDefinition::UpdateUI)
        .Operation("UpdateXpUI", &PlayerDefinition::UpdateXpUI)
        .Operation("Review", &PlayerDefinition::Review)
        .Operation("LevelUpEffect", &PlayerDefinition::LevelUpEffect);
}

} // namespace Core::Player
