// A frame of the shipped demo drawn offscreen as a player would see it: the player's body, a monster's body
// and the heads-up display's health bar are in the picture where the camera and the interface put them, in
// their own colours.
#include "engine/InterfaceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "engine/view/WindowedRun.h"
#include "src/GameTypes.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerDefinition.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

// A frame of the demo in which the player stands before the mages of the ruins, one of them angry.
constexpr int kFrame = 900;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // rows from the top

    // The pixel under a screen point (origin at the bottom left), as 0..1 colour.
    glm::vec3 At(glm::ivec2 point) const {
        const size_t index = (static_cast<size_t>(height - 1 - point.y) * width + point.x) * 4;
        return glm::vec3(rgba[index], rgba[index + 1], rgba[index + 2]) / 255.0f;
    }
    bool Holds(glm::ivec2 point) const {
        return point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
    }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (data == nullptr) {
        ADD_FAILURE() << "cannot read " << path;
        return picture;
    }
    picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

// A lit surface shows its colour times the light that reaches it, and the scene's light is nearly white:
// divided by the surface's colour, each channel of a pixel of it gives nearly the same light. Pixels of
// another colour (the grass around a goblin, the path under the player) give channels far apart.
bool ShowsColour(glm::vec3 pixel, glm::vec3 colour) {
    if (std::max({pixel.x, pixel.y, pixel.z}) < 0.08f) {
        return false; // too dark to tell
    }
    const glm::vec3 light = pixel / glm::max(colour, glm::vec3(0.02f));
    return std::max({light.x, light.y, light.z}) <= 1.3f * std::min({light.x, light.y, light.z});
}

// Most of the 5x5 pixels around the point show the colour, so a stray edge or label does not decide.
bool DrawnAt(const Picture& picture, glm::vec2 point, glm::vec3 colour) {
    int matching = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const glm::ivec2 at(static_cast<int>(point.x) + dx, static_cast<int>(point.y) + dy);
            matching += picture.Holds(at) && ShowsColour(picture.At(at), colour) ? 1 : 0;
        }
    }
    return matching >= 13;
}

glm::vec2 OnScreen(const engine::ShapeRenderer& body) {
    return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(body.GetBounds().center));
}

class DemoScreenshot : public ::testing::Test {
protected:
    DemoScreenshot() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(true);
        settings_.dataDirectory = testsupport::ScratchFolder("demo-screenshot").string();
        settings_.seed = 1;
    }

    // Plays the demo in a window of the script's screen and keeps the picture of the last frame.
    Picture Shoot(engine::Runtime& runtime, const std::string& script, int frame) {
        engine::ConnectInterfaceToInput(runtime);
        game::RegisterGameTypes();
        engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
        const engine::InputScript input =
            engine::InputScript::Load(std::string(RUNEWAKE_ASSETS_DIR) + "/demo/" + script);
        runtime.GetSystem<engine::InputSystem>().SetScript(input);
        runtime.LoadSceneNow(0);
        engine::WindowedRunOptions options;
        options.window =
            engine::WindowSettings{"screenshot", input.screen.value_or(glm::ivec2(1280, 720)), false, false};
        options.frames = frame;
        options.screenshotPath = (testsupport::ScratchFolder("demo-picture") / "frame.png").string();
        EXPECT_EQ(engine::RunWindowed(runtime, options), 0);
        return ReadPng(options.screenshotPath);
    }

    engine::RuntimeSettings settings_;
};

// The screen rectangle that a body's bounds cover (its eight corners projected).
struct ScreenBox {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

ScreenBox ScreenBoxOf(const engine::ShapeRenderer& body) {
    const engine::Bounds bounds = body.GetBounds();
    ScreenBox box;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec2 point(
            engine::Camera::Main()->WorldToScreenPoint(bounds.center + sign * bounds.extents));
        box.min = glm::min(box.min, point);
        box.max = glm::max(box.max, point);
    }
    return box;
}

// The live monster nearest to the camera whose body's centre is in the picture and not behind the player.
const Core::AI::BASE::Monster* NearestMonsterInView(engine::Runtime& runtime, const Picture& picture,
                                                    const ScreenBox& player) {
    std::vector<Core::AI::BASE::Monster*> monsters;
    runtime.FindComponents(monsters);
    const Core::AI::BASE::Monster* nearest = nullptr;
    float nearestDepth = 0.0f;
    for (const Core::AI::BASE::Monster* monster : monsters) {
        const engine::ShapeRenderer* body = monster->skinnedMesh.Get();
        if (monster->isDead || body == nullptr) {
            continue;
        }
        const glm::vec3 point = engine::Camera::Main()->WorldToScreenPoint(body->GetBounds().center);
        const bool seen =
            point.z > 0.0f && picture.Holds(glm::ivec2(point)) && !player.Contains(glm::vec2(point));
        if (seen && (nearest == nullptr || point.z < nearestDepth)) {
            nearest = monster;
            nearestDepth = point.z;
        }
    }
    return nearest;
}

// The centre of the left quarter of an interface element's rectangle, in screen pixels.
std::optional<glm::vec2> LeftQuarterOf(engine::Runtime& runtime, const std::string& name) {
    std::vector<engine::UiElement> elements;
    runtime.GetSystem<engine::UiSystem>().LayoutScreenCanvases(elements);
    for (const engine::UiElement& element : elements) {
        if (element.object->GetName() == name) {
            const glm::vec2 local = element.rect.min + element.rect.size * glm::vec2(0.125f, 0.5f);
            const glm::vec4 screen = element.toScreen * glm::vec4(local, 0.0f, 1.0f);
            return glm::vec2(screen.x, screen.y) / screen.w;
        }
    }
    return std::nullopt;
}

struct DemoScreen {
    const char* script;
    int width;
    int height;
};

class DemoScreenshotOn : public DemoScreenshot, public ::testing::WithParamInterface<DemoScreen> {};

TEST_P(DemoScreenshotOn, ThePlayerAMonsterAndTheHeadsUpDisplayAreDrawnWhereTheyStand) {
    engine::Runtime runtime(settings_);
    const Picture picture = Shoot(runtime, GetParam().script, kFrame);
    ASSERT_EQ(picture.width, GetParam().width);
    ASSERT_EQ(picture.height, GetParam().height);

    engine::SceneObject* player = runtime.FindObjectByName("Player");
    ASSERT_NE(player, nullptr);
    const engine::ShapeRenderer& playerBody =
        *player->GetComponent<Core::Player::PlayerDefinition>()->skinnedMesh;
    EXPECT_TRUE(DrawnAt(picture, OnScreen(playerBody), glm::vec3(playerBody.color)))
        << "the player's body at " << OnScreen(playerBody).x << ", " << OnScreen(playerBody).y;

    const Core::AI::BASE::Monster* monster = NearestMonsterInView(runtime, picture, ScreenBoxOf(playerBody));
    ASSERT_NE(monster, nullptr) << "no live monster in view at frame " << kFrame;
    const engine::ShapeRenderer& monsterBody = *monster->skinnedMesh;
    EXPECT_TRUE(DrawnAt(picture, OnScreen(monsterBody), glm::vec3(monsterBody.color)))
        << monster->GetObject().GetName() << "'s body at " << OnScreen(monsterBody).x << ", "
        << OnScreen(monsterBody).y;
    EXPECT_FALSE(DrawnAt(picture, OnScreen(monsterBody), glm::vec3(playerBody.color)))
        << "the two are told apart by colour";

    const std::optional<glm::vec2> healthBar = LeftQuarterOf(runtime, "HealthBar");
    ASSERT_TRUE(healthBar.has_value());
    const engine::Image& bar = *runtime.FindObjectByName("HealthBar")->GetComponent<engine::Image>();
    ASSERT_GT(bar.fillAmount, 0.25f) << "the sampled quarter is filled";
    // The interface is drawn unlit, in its own colour.
    const glm::vec3 drawn = picture.At(glm::ivec2(*healthBar));
    const glm::vec3 expected(bar.color);
    EXPECT_LT(glm::length(drawn - expected), 0.03f)
        << "health bar at " << healthBar->x << ", " << healthBar->y << ": " << drawn.x << " " << drawn.y
        << " " << drawn.z;
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, DemoScreenshotOn,
                         ::testing::Values(DemoScreen{"Demo.input.json", 1280, 720},
                                           DemoScreen{"Demo.portrait.input.json", 720, 1280}));

} // namespace
