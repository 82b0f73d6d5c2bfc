#pragma once
// The component base of both state-machine drivers (the player's and every monster's), and the status
// that each driver keeps for its state and for its single ability slot.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"

#include <cstdint>

class StateMachine : public engine::Component {
public:
    // currentStateStatus: Active while the driver steps its states, Await between leaving a super state
    // and entering the next. currentAbilityStatus: Active while the ability slot is free, Await while an
    // action holds it. Nothing sets Inactive.
    enum class Status : int32_t { Await = 0, Active = 1, Inactive = 2 };
    friend constexpr engine::EnumRange<Status> EnumRangeOf(Status) {
        return {Status::Await, Status::Inactive};
    }
};
