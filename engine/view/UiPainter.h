#pragma once
// Paints laid-out interface elements with Dear ImGui's draw lists: filled images as triangle fans, labels
// with its built-in font, all over the scene. It owns the ImGui context; one painter exists at a time.
#include "engine/ui/UiSystem.h"

#include <glm/vec2.hpp>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace engine {

class UiPainter {
public:
    UiPainter(); // needs the window's context current
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void Begin(glm::ivec2 screenSize);
    void Paint(const std::vector<UiElement>& elements);
    // Draws everything painted since Begin.
    void End();

private:
    void PaintImage(const UiElement& element);
    void PaintText(const UiElement& element);

    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    ImDrawList* list_ = nullptr;
    float screenHeight_ = 0.0f;
};

} // namespace engine
