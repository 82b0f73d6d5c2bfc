#pragma once
// The base of the characters' animation handlers: it turns the configured parameter names into keys
// once, when it is created, so that states, actions and conditions address the animator by key.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <string>

class AnimationHandler : public engine::Component {
public:
    // How an AnimationData drives its parameter: Bool sets it to true, Trigger fires it.
    enum class AnimationType : int32_t { Bool = 0, Trigger = 1 };
    friend constexpr engine::EnumRange<AnimationType> EnumRangeOf(AnimationType) {
        return {AnimationType::Bool, AnimationType::Trigger};
    }

    // The parameter a state or action drives. It lives in a shared asset, so the key written last is the
    // one every character using that asset sees.
    struct AnimationData {
        int32_t HashKey = 0; // filled at run time, never saved
        AnimationType CallType = AnimationType::Bool;

        static void Reflect(engine::TypeBuilder<AnimationData>& type) {
            type.Field("CallType", &AnimationData::CallType);
        }
    };

    // The character's animator; the player's idle and move conditions read it.
    engine::Handle<engine::Animator> animator;

    // Keys of the configured names; 0 until the creation step.
    int32_t BasicShotHash = 0;
    int32_t IdleHash = 0;
    int32_t MoveHash = 0;
    int32_t SpeedHash = 0;
    int32_t DeathHash = 0;
    int32_t basicattackSpeedHash = 0;

    // Hashes once, on creation, through InitializeHashs, so that a subclass's extension runs instead.
    void Awake() override;
    // Hashes the six names into their keys, in declared order, exactly as stored (an empty name has a key
    // too). Subclasses with names of their own call this first.
    virtual void InitializeHashs();

    // Drives one parameter as its type says: a boolean set to true, or a trigger fired. Both drivers'
    // ActivateAnimation come here.
    static void Drive(engine::Animator& animator, int32_t hashkey, AnimationType animationType);

    static void Reflect(engine::TypeBuilder<AnimationHandler>& type);

private:
    std::string basicShotName;
    std::string idleName;
    std::string moveName;
    std::string speedName;
    std::string deathName;
    std::string basicattackSpeed;
};
