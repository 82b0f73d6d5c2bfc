#pragma once
// The player's animation keys: the base six, then the keys of the three spell animations and their speed
// parameters, which the spells copy when they initialise.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/AnimationHandler.h"

#include <cstdint>
#include <string>

namespace Core::Player {

class PlayerAnimHandler : public AnimationHandler {
public:
    int32_t MindBlowHash = 0;
    int32_t HopeFallHash = 0;
    int32_t DescentTearsHash = 0;
    int32_t mindblowattackSpeedHash = 0;
    int32_t descenttearsattackSpeedHash = 0;
    int32_t hopefallattackSpeedHash = 0;

    // The base keys first, then the player's own six.
    void InitializeHashs() override;

    static void Reflect(engine::TypeBuilder<PlayerAnimHandler>& type);

private:
    std::string mindblowName;
    std::string descenttearsName;
    std::string hopefallName;
    std::string mindblowattackSpeed;
    std::string descenttearsattackSpeed;
    std::string hopefallattackSpeed;
};

} // namespace Core::Player
