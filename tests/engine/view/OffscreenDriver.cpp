// The view tests draw through SDL's offscreen driver whatever display the machine has, so that no test
// window appears on a desktop and the pictures they read back do not depend on one. Chosen before main, so
// before any window is made.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kOffscreenChosen = ::setenv("SDL_VIDEODRIVER", "offscreen", 1) == 0;
} // namespace
