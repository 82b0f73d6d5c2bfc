/*
 * Turns laid-out interface elements into ImGui background draw-list geometry and renders it
 * through the OpenGL 3 backend. Begin opens an ImGui frame and fetches the list, Paint adds images
 * and labels to it in the order given, so later elements cover earlier ones, and End submits the
 * whole. Both kinds are projected by the element's matrix and flipped from a bottom-up to ImGui's
 * top-down Y, for which Begin keeps the screen height.
 */
#include "engine/view/UiPainter.h"

#include "engine/core/Error.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <cmath>
#include <glm/vec4.hpp>
#include <imgui.h>

namespace engine {

namespace {

// The font is rasterised once at this size and scaled for every label.
constexpr float kFontPixels = 48.0f;

// Maps each channel from 0..1 to 0..255 with rounding, so 0.5 becomes 128. NaN is replaced first
// because clamp would let it through to the integer conversion.
ImU32 Colour(const glm::vec4& color) {
    auto channel = [](float value) {
        return static_cast<int>(
            std::lround(std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(channel(color.x), channel(color.y), channel(color.z), channel(color.w));
}

} // namespace

UiPainter::UiPainter() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the interface keeps no settings file
    io.LogFilename = nullptr;
    ImFontConfig config;
    config.SizePixels = kFontPixels;
    font_ = io.Fonts->AddFontDefault(&config);
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // A constructor that throws gets no destructor call, so the context is freed here.
        ImGui::DestroyContext(context_);
        throw Error("cannot start the interface's renderer");
    }
}

UiPainter::~UiPainter() {
    // The backend keeps its state in the current context, so this one is made current and the
    // backend shut down before the context goes.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void UiPainter::Begin(glm::ivec2 screenSize) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    io.DeltaTime = 1.0f / 60.0f; // ImGui's own animations are not used
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    list_ = ImGui::GetBackgroundDrawList();
    screenHeight_ = static_cast<float>(screenSize.y);
}

void UiPainter::Paint(const std::vector<UiElement>& elements) {
    for (const UiElement& element : elements) {
        if (dynamic_cast<const Image*>(element.graphic) != nullptr) {
            PaintImage(element);
        } else if (dynamic_cast<const Text*>(element.graphic) != nullptr) {
            PaintText(element);
        }
    }
}

void UiPainter::PaintImage(const UiElement& element) {
    const auto& image = static_cast<const Image&>(*element.graphic);
    const FillShape shape = image.ShapeIn(element.rect);
    // Fewer than three points enclose no area. The count must not exceed 8, the size of the array
    // below.
    if (shape.count < 3 || element.color.w <= 0.0f) {
        return;
    }
    ImVec2 points[8];
    for (int i = 0; i < shape.count; ++i) {
        const glm::vec4 screen =
            element.toScreen * glm::vec4(shape.points[static_cast<size_t>(i)], 0.0f, 1.0f);
        // One corner at or behind the eye drops the whole image, since dividing by such a w would
        // fold it over. The negated test catches NaN too.
        if (!(screen.w > 0.0f)) {
            return; // behind the camera
        }
        points[i] = ImVec2(screen.x / screen.w, screenHeight_ - screen.y / screen.w);
    }
    // A fan around the first point; the white pixel of the font atlas gives a flat colour.
    const ImU32 colour = Colour(element.color);
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    const int triangles = shape.count - 2;
    // The reserved counts must match the writes below exactly: 5 points make 3 triangles, so 9
    // indices and 5 vertices.
    list_->PrimReserve(triangles * 3, shape.count);
    // Read after the reservation, which may restart the numbering on a large list, and before the
    // vertices, which advance it.
    const auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (int i = 0; i < shape.count; ++i) {
        list_->PrimWriteVtx(points[i], white, colour);
    }
    for (int i = 0; i < triangles; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
    }
}

void UiPainter::PaintText(const UiElement& element) {
    const auto& text = static_cast<const Text&>(*element.graphic);
    if (text.text.empty() || element.color.w <= 0.0f || !(text.fontSize > 0.0f)) {
        return;
    }
    const UiRect& rect = element.rect;
    const float across = text.HorizontalPlacement();
    const float down = text.VerticalPlacement();
    // The fractions run from the left and from the top: 0 and 0 give the top left corner of the
    // rectangle, 1 and 1 the bottom right.
    const glm::vec2 anchor(rect.min.x + across * rect.size.x, rect.Max().y - down * rect.size.y);
    const glm::vec4 at = element.toScreen * glm::vec4(anchor, 0.0f, 1.0f);
    // A second point one font size higher is projected too; its distance from the anchor on the
    // screen is the label's size in pixels, so canvas scale and perspective both count.
    const glm::vec4 above = element.toScreen * glm::vec4(anchor + glm::vec2(0.0f, text.fontSize), 0.0f, 1.0f);
    if (!(at.w > 0.0f) || !(above.w > 0.0f)) {
        return;
    }
    const glm::vec2 atPixel(at.x / at.w, at.y / at.w);
    const float pixels = glm::length(glm::vec2(above.x / above.w, above.y / above.w) - atPixel);
    if (!(pixels >= 1.0f) || !std::isfinite(pixels)) {
        return;
    }
    const char* begin = text.text.data();
    const char* end = begin + text.text.size();
    const ImVec2 size = font_->CalcTextSizeA(pixels, INFINITY, 0.0f, begin, end);
    // The same fractions move the text back by its own size: centred text 80 pixels wide on an
    // anchor at 400 starts at 360.
    const ImVec2 topLeft(atPixel.x - across * size.x, screenHeight_ - atPixel.y - down * size.y);
    list_->AddText(font_, pixels, topLeft, Colour(element.color), begin, end);
}

void UiPainter::End() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    list_ = nullptr;
}

} // namespace engine
