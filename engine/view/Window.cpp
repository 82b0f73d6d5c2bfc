/*
 * Opens an SDL window with an OpenGL context, passes its events on, and shows or reads back the
 * drawn picture. Video start-up is shared by CheckDisplay, which only probes, and the Window
 * constructor, which keeps it running until the destructor. Each failure path undoes what was
 * already started before it throws, in reverse order. Drawing, ReadPixels and Present then rely on
 * the context the constructor made current.
 */
#include "engine/view/Window.h"

#include "engine/core/Error.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string_view>

namespace engine {

namespace {

// SDL keeps just its latest error, so this has to be called before any other SDL call that could
// replace it.
[[noreturn]] void ThrowSdlError(const std::string& what) {
    throw Error(what + ": " + SDL_GetError());
}

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The display the environment names, for a message: "':1' (DISPLAY)".
std::string NamedDisplay() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::string value = Environment(variable);
        if (!value.empty()) {
            // With both variables set the text reads "':0' (DISPLAY) or 'wayland-0'
            // (WAYLAND_DISPLAY)".
            named += (named.empty() ? "'" : " or '") + value + "' (" + variable + ")";
        }
    }
    return named.empty() ? "(none: DISPLAY and WAYLAND_DISPLAY are unset)" : named;
}

[[noreturn]] void ThrowUnreachableDisplay(const std::string& reason) {
    throw Error(
        "cannot reach the display " + NamedDisplay() + ": " + reason +
        "; start its server or name one that runs, or set SDL_VIDEODRIVER=offscreen to draw without one");
}

// Starts SDL's video on the display the environment names. SDL tries its drivers in turn and, when the
// named display cannot be reached, ends on one that draws offscreen: a window nobody sees, running for
// ever. Only a driver asked for by name (SDL_VIDEODRIVER) may draw without a display.
void StartVideo() {
    const bool driverChosen = !Environment("SDL_VIDEODRIVER").empty();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (driverChosen) {
            ThrowSdlError("cannot start SDL's video");
        }
        ThrowUnreachableDisplay(SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    // Success alone is not enough: without a driver chosen by name, one that shows nothing counts
    // as a failure. Video is stopped first so that the throw leaves nothing running.
    if (!driverChosen && (name == "offscreen" || name == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ThrowUnreachableDisplay("SDL could not open it and would draw on its '" + std::string(name) +
                                "' driver, unseen");
    }
}

} // namespace

void CheckDisplay() {
    StartVideo();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Window(const WindowSettings& settings) {
    StartVideo();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(settings.size.x, 1), std::max(settings.size.y, 1), flags);
    if (window_ == nullptr) {
        // Copied before the clean-up, whose SDL calls could overwrite the message.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot open the window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    // epoxy gives the version as ten times the major number plus the minor, so 33 means 3.3. It
    // needs a current context, hence the null test first.
    if (context_ == nullptr || epoxy_gl_version() < 33) {
        const std::string reason = context_ == nullptr ? SDL_GetError() : "OpenGL 3.3 is not available";
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        // The destructor does not run for a constructor that throws, so window and video are
        // released here.
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot make an OpenGL 3.3 context: " + reason);
    }
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // At least one pixel each way, so a caller can divide by the height for an aspect ratio and
    // ReadPixels has a picture to read.
    return {std::max(width, 1), std::max(height, 1)};
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& listener) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
            (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)) {
            // The flag stays set once raised. The event still goes to the listener below, which
            // therefore sees the Escape key as well.
            closeRequested_ = true;
        }
        // An empty listener is allowed; the queue is drained all the same.
        if (listener) {
            listener(event);
        }
    }
}

bool Window::SetSwapInterval(int interval) {
    // SDL applies the interval to the current context and answers 0 on success.
    return SDL_GL_SetSwapInterval(interval) == 0;
}

RgbaImage Window::ReadPixels() const {
    const glm::ivec2 size = DrawableSize();
    RgbaImage image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    // Rows must be packed without padding to fit the buffer: an alignment of 8 would stretch a row
    // of 3 pixels from 12 bytes to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame just drawn; its contents are undefined once Present has
    // swapped.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // OpenGL reads from the bottom row up; files and the picture keep the top row first.
    const size_t stride = static_cast<size_t>(size.x) * 4;
    // Rows are swapped in place from the outside in. With 5 rows, 0 and 4 then 1 and 3 change
    // places and row 2 stays.
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
    return image;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine
