#pragma once
// The three timed steps of a state, as an interface of their own. The state bases declare the same steps
// with the driver as argument, which is what the drivers call.
#include "engine/task/Task.h"

class IFSM {
public:
    virtual ~IFSM() = default;
    virtual engine::Task<> Enter() = 0;
    virtual engine::Task<> Execute() = 0;
    virtual engine::Task<> Exit() = 0;
};
