#pragma once
// The size in pixels of the screen that cameras and the interface lay out against. The window keeps it
// current; a headless run keeps the default, so game logic sees the same screen whether or not a window
// exists. Screen points are pixels with the origin at the bottom left, y up.
#include "engine/core/EngineSystem.h"

#include <glm/vec2.hpp>

namespace engine {

class Runtime;

class Screen final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Screen; }
    static constexpr glm::ivec2 kDefaultSize{1280, 720};

    explicit Screen(Runtime& runtime) { (void)runtime; }

    glm::ivec2 Size() const { return size_; }
    int Width() const { return size_.x; }
    int Height() const { return size_.y; }
    // Sizes below one pixel are taken as one, so aspect ratios and pixel mappings stay finite.
    void SetSize(glm::ivec2 size);

private:
    glm::ivec2 size_ = kDefaultSize;
};

} // namespace engine
