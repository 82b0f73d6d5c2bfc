#pragma once
// Fades a whole branch of the interface: every graphic below it is drawn with its alpha multiplied by the
// group's (and by every group above it). Animation clip events drive it through SetAlpha.
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

class CanvasGroup : public Component {
public:
    static void Reflect(TypeBuilder<CanvasGroup>& type);

    // Kept within 0..1; an undefined value hides the branch.
    void SetAlpha(float value);
    float ShownAlpha() const;

    float alpha = 1.0f; // [Limit: shown within 0 to 1; not a number hides the branch]
};

} // namespace engine
