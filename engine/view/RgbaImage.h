#pragma once
// A picture read back from the window: 8-bit RGBA, rows from the top, as image files keep them.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // The pixel under a screen point (origin at the bottom left, as cameras and touches count).
    glm::u8vec4 At(glm::ivec2 screenPoint) const;
};

// Writes the picture as a PNG file; the file appears whole or not at all. Throws an error naming the
// path when it cannot be written.
void WritePng(const std::string& path, const RgbaImage& image);

} // namespace engine
