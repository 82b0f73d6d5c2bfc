/*
 * Reads single pixels from a picture and saves it as a PNG. Both functions check their arguments
 * first and throw ArgumentError, while failures of the disk or the encoder become a plain Error.
 */
#include "engine/view/RgbaImage.h"

#include "engine/core/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stb_image_write.h>

namespace engine {

glm::u8vec4 RgbaImage::At(glm::ivec2 screenPoint) const {
    if (screenPoint.x < 0 || screenPoint.y < 0 || screenPoint.x >= width || screenPoint.y >= height) {
        throw ArgumentError("pixel (" + std::to_string(screenPoint.x) + ", " + std::to_string(screenPoint.y) +
                            ") is outside the " + std::to_string(width) + "x" + std::to_string(height) +
                            " picture");
    }
    // Turns the bottom-up point into a top-down row: in a 4x3 picture, point (1, 0) is in row 2
    // and its bytes start at (2 * 4 + 1) * 4 = 36.
    const size_t row = static_cast<size_t>(height - 1 - screenPoint.y);
    const uint8_t* p = &pixels[(row * static_cast<size_t>(width) + static_cast<size_t>(screenPoint.x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void WritePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        throw ArgumentError("cannot write " + path + ": the picture is empty or malformed");
    }
    // Written beside the target and renamed over it, so a crash never leaves half a file.
    const std::string partial = path + ".partial";
    auto fail = [&](const char* fallback) {
        // Taken before std::remove, which may overwrite errno.
        const std::string reason = errno != 0 ? std::strerror(errno) : fallback;
        std::remove(partial.c_str());
        throw Error("cannot write " + path + ": " + reason);
    };
    // Cleared so that fail does not report an older error; if it stays 0, the fallback text is
    // used.
    errno = 0;
    if (stbi_write_png(partial.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) ==
        0) {
        fail("the picture could not be encoded");
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        fail("the file could not be put in place");
    }
}

} // namespace engine
