/*
 * Supplies the mover behind PlainStep: each Update adds speed times the frame's time to its
 * position.
 */
#include "bench/PlainStep.h"

namespace bench {

namespace {
struct PlainMover final : PlainStep {
    float position = 0.0f;
    float speed = 1.0f;
    void Update(float deltaTime) override { position += speed * deltaTime; }
};
} // namespace

std::unique_ptr<PlainStep> MakePlainMover() {
    return std::make_unique<PlainMover>();
}

} // namespace bench
