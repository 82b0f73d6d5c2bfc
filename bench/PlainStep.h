#pragma once
// The plain side of the frame-loop pair: an object with one virtual step, made in its own file so that the
// loop calling it cannot see the type behind the call, as a loop over a game's many types cannot.
#include <memory>

namespace bench {

struct PlainStep {
    virtual ~PlainStep() = default;
    virtual void Update(float deltaTime) = 0;
};

// The same work as the engine benchmark's component: integrate a value by the frame's time.
std::unique_ptr<PlainStep> MakePlainMover();

} // namespace bench
