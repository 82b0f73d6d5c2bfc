#pragma once
// Advances every enabled animator once a frame, after the per-frame calls and task continuations, by the
// frame's game time. Animators enabled during the pass start with the next frame.
#include "engine/core/EngineSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class Runtime;

class AnimatorSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Animation; }
    explicit AnimatorSystem(Runtime& runtime) : runtime_(runtime) {}
    ~AnimatorSystem() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t Count() const { return animators_.size() - holes_; }

    void OnAfterUpdate() override;

private:
    Runtime& runtime_;
    std::vector<Animator*> animators_; // null where one left during a pass
    size_t holes_ = 0;
    bool advancing_ = false;
};

} // namespace engine
