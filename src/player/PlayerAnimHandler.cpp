/*
 * Turns six authored names into animator hashes, which stay 0 until InitializeHashs has run. Code
 * that copies a hash must do so afterwards, and a name changed later takes effect only at the next
 * run.
 */
#include "src/player/PlayerAnimHandler.h"

namespace Core::Player {

void PlayerAnimHandler::InitializeHashs() {
    // Leaves the inherited keys to the base; without this call the override would skip them.
    AnimationHandler::InitializeHashs();
    MindBlowHash = engine::Animator::StringToHash(mindblowName);
    DescentTearsHash = engine::Animator::StringToHash(descenttearsName);
    HopeFallHash = engine::Animator::StringToHash(hopefallName);
    mindblowattackSpeedHash = engine::Animator::StringToHash(mindblowattackSpeed);
    descenttearsattackSpeedHash = engine::Animator::StringToHash(descenttearsattackSpeed);
    hopefallattackSpeedHash = engine::Animator::StringToHash(hopefallattackSpeed);
}

void PlayerAnimHandler::Reflect(engine::TypeBuilder<PlayerAnimHandler>& type) {
    // Only the names are bound, since the hashes can be recomputed from them.
    type.Field("mindblowName", &PlayerAnimHandler::mindblowName)
        .Field("descenttearsName", &PlayerAnimHandler::descenttearsName)
        .Field("hopefallName", &PlayerAnimHandler::hopefallName)
        .Field("mindblowattackSpeed", &PlayerAnimHandler::mindblowattackSpeed)
        .Field("descenttearsattackSpeed", &PlayerAnimHandler::descenttearsattackSpeed)
        .Field("hopefallattackSpeed", &PlayerAnimHandler::hopefallattackSpeed);
}

} // namespace Core::Player
