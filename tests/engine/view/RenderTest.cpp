// Real frames through SDL's offscreen driver, read back and inspected.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"
#include "engine/view/ImpulseSource.h"
#include "engine/view/Renderer.h"
#include "engine/view/ShapeRenderer.h"
#include "engine/view/Window.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

namespace engine {
namespace {

// Renders real frames into a 320 by 240 window and checks single pixels of the picture read back.
// Tests using the fixture build a scene in its runtime and call Draw, which steps the game,
// renders it and returns the pixels. The camera stays at the origin looking along +z unless a test
// moves it, so objects with positive z are in view. A separate test without the fixture runs one
// scene with and without a renderer and compares the game state.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : window_(WindowSettings{"test", {320, 240}, false, false}) {
        // The runtime does not learn the window's size by itself here. Canvas layout and the
        // projection of world points to pixels must use the size of the picture that is read back.
        runtime_.GetSystem<Screen>().SetSize(window_.DrawableSize());
        SceneObject& cameraObject = runtime_.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera_ = &cameraObject.AddComponent<Camera>();
        camera_->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    }

    // Each call also advances the game by one frame, so two pictures from successive calls are one
    // frame apart.
    RgbaImage Draw() {
        runtime_.StepFrame();
        renderer_.DrawFrame(runtime_);
        return window_.ReadPixels();
    }
    // An orange effect in front of the camera, over a black background.
    ParticleEffect& OrangeSparksOnBlack() {
        camera_->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        SceneObject& spark = runtime_.CreateObject("Sparks");
        spark.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
        ParticleEffect& effect = spark.AddComponent<ParticleEffect>();
        effect.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
        return effect;
    }

    Runtime runtime_;
    // Members are built in declaration order and destroyed in reverse, so the window exists before
    // renderer_ is made and outlives it. Keep this order.
    Window window_;
    Renderer renderer_;
    Camera* camera_ = nullptr;
};

TEST_F(RenderTest, RedBoxInFrontOfTheCameraIsRedAtTheCentre) {
    SceneObject& box = runtime_.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    box.AddComponent<ShapeRenderer>().color = {1.0f, 0.0f, 0.0f, 1.0f};

    const RgbaImage picture = Draw();
    ASSERT_EQ(picture.width, 320);
    const glm::u8vec4 centre = picture.At({160, 120});
    // Only the balance of the channels is tested, with wide limits, because shading may change the
    // exact red of the box.
    EXPECT_GT(centre.x, 100);
    EXPECT_LT(centre.y, 30);
    EXPECT_LT(centre.z, 30);
    // The corners show the camera's background.
    EXPECT_EQ(picture.At({2, 2}), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RenderTest, AShapeThatCastsAShadowDarkensTheFloorAroundItsFootOnly) {
    // Five units up and five back, tilted down by 45 degrees, the camera looks straight at the
    // origin, where the ball touches the floor.
    camera_->GetTransform().SetPosition({0.0f, 5.0f, -5.0f});
    camera_->GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    SceneObject& floor = runtime_.CreateObject("Floor");
    ShapeRenderer& plane = floor.AddComponent<ShapeRenderer>();
    plane.shape = ShapeKind::Plane;
    plane.size = {20.0f, 1.0f, 20.0f};
    plane.color = {0.6f, 0.6f, 0.6f, 1.0f};
    SceneObject& ball = runtime_.CreateObject("Ball");
    ball.GetTransform().SetPosition({0.0f, 0.5f, 0.0f}); // resting on the floor
    ShapeRenderer& sphere = ball.AddComponent<ShapeRenderer>();
    sphere.shape = ShapeKind::Sphere;
    sphere.radius = 0.5f;
    sphere.color = {1.0f, 0.0f, 0.0f, 1.0f};
    // Finds the pixel that shows a world point, dropping the fraction. The camera must already be
    // in its final place, as the pixels are worked out once and used for both pictures.
    const auto pixel = [this](const glm::vec3& world) {
        const glm::vec3 screen = camera_->WorldToScreenPoint(world);
        return glm::ivec2(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    // The ball's radius is 0.5, so a point 0.65 from its foot is bare floor close enough to be
    // shaded.
    const glm::ivec2 besideTheFoot = pixel({0.65f, 0.0f, 0.0f});
    const glm::ivec2 farAway = pixel({3.0f, 0.0f, 2.0f});

    const RgbaImage plain = Draw();
    sphere.castShadow = true;
    const RgbaImage shaded = Draw();

    // The red channel has to fall by more than a fifth, while the distant floor must stay
    // identical to the last bit.
    EXPECT_LT(shaded.At(besideTheFoot).x, plain.At(besideTheFoot).x * 0.8);
    EXPECT_EQ(shaded.At(farAway), plain.At(farAway));
}

TEST_F(RenderTest, ShapeBehindTheCameraIsNotDrawn) {
    SceneObject& box = runtime_.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
    box.AddComponent<ShapeRenderer>().color = {1.0f, 0.0f, 0.0f, 1.0f};

    EXPECT_EQ(Draw().At({160, 120}), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RenderTest, ShapeOfNoKnownKindIsNotDrawn) {
    // Values outside the enum on both sides, up to the largest the integer can hold; the renderer
    // must skip the shape for each of them.
    for (const int32_t kind : {-1, 4, 99, INT32_MAX}) {
        SCOPED_TRACE(kind);
        SceneObject& box = runtime_.CreateObject("Box");
        box.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        ShapeRenderer& shape = box.AddComponent<ShapeRenderer>();
        shape.color = {1.0f, 0.0f, 0.0f, 1.0f};
        shape.shape = static_cast<ShapeKind>(kind); // as game code could set it

        EXPECT_EQ(Draw().At({160, 120}), glm::u8vec4(0, 0, 255, 255));
        // Removed so that the next picture holds nothing but the box of its own kind.
        runtime_.Destroy(box);
    }
}

TEST_F(RenderTest, HalfFilledBarCoversTheLeftHalfOfItsRectangle) {
    SceneObject& canvasObject = runtime_.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& bar = runtime_.CreateObject("Bar", &canvasObject.GetTransform());
    Image& image = bar.AddComponent<Image>();
    image.color = {0.0f, 1.0f, 0.0f, 1.0f};
    image.type = ImageType::Filled;
    image.fillAmount = 0.5f;
    // The test adds no RectTransform itself; the object already has one by this point.
    RectTransform& rect = *bar.GetComponent<RectTransform>();
    rect.SetSizeDelta({200.0f, 40.0f});

    const RgbaImage picture = Draw();
    // The bar spans x 60..260 and y 100..140 around the screen's centre.
    int green = 0;
    int inside = 0;
    // The loops stay two pixels inside the rectangle, so its outer edges do not count.
    for (int y = 102; y < 138; ++y) {
        for (int x = 62; x < 258; ++x) {
            ++inside;
            const bool isGreen = picture.At({x, y}) == glm::u8vec4(0, 255, 0, 255);
            green += isGreen ? 1 : 0;
            // Half of 200 pixels from x = 60 ends at x = 160. Columns 158 to 162 are left open,
            // because the exact pixel of the edge is not the point here.
            if (x < 158) {
                EXPECT_TRUE(isGreen) << x << "," << y;
            } else if (x > 162) {
                EXPECT_FALSE(isGreen) << x << "," << y;
            }
        }
    }
    // The scan is 196 columns wide, so a tolerance of 0.02 lets the edge be off by just under four
    // columns.
    EXPECT_NEAR(static_cast<double>(green) / inside, 0.5, 0.02);
    // Nothing outside the rectangle.
    EXPECT_NE(picture.At({120, 150}), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RenderTest, WorldSpaceCanvasIsDrawnWhereItStands) {
    SceneObject& world = runtime_.CreateObject("Health Bar");
    Canvas& canvas = world.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    world.GetTransform().SetPosition({1.0f, 0.5f, 6.0f});
    // A size of 40 at a scale of 0.01 makes the bar 0.4 world units wide and high.
    world.GetTransform().SetLocalScale(glm::vec3(0.01f));
    world.GetComponent<RectTransform>()->SetSizeDelta({40.0f, 40.0f});
    SceneObject& bar = runtime_.CreateObject("Bar", &world.GetTransform());
    bar.AddComponent<Image>().color = {1.0f, 1.0f, 0.0f, 1.0f};
    bar.GetComponent<RectTransform>()->SetSizeDelta({40.0f, 40.0f});

    const RgbaImage picture = Draw();
    const glm::vec3 at = camera_->WorldToScreenPoint({1.0f, 0.5f, 6.0f});
    EXPECT_EQ(picture.At({static_cast<int>(at.x), static_cast<int>(at.y)}), glm::u8vec4(255, 255, 0, 255));
    // Behind the camera it is not drawn at all.
    world.GetTransform().SetPosition({1.0f, 0.5f, -6.0f});
    const RgbaImage behind = Draw();
    // A projection that ignored the sign of the depth could show the bar mirrored elsewhere, so a
    // grid over the whole picture is searched and not just the old spot.
    for (int x = 0; x < 320; x += 8) {
        for (int y = 0; y < 240; y += 8) {
            ASSERT_NE(behind.At({x, y}), glm::u8vec4(255, 255, 0, 255));
        }
    }
}

TEST_F(RenderTest, PlayingParticleEffectGlows) {
    ParticleEffect& effect = OrangeSparksOnBlack();
    effect.looping = true;
    // Pixels are four bytes each, red first. Red is the strongest channel of the orange sparks and
    // zero in the background, so its maximum tells whether a spark is visible.
    auto brightest = [](const RgbaImage& picture) {
        int best = 0;
        for (size_t i = 0; i < picture.pixels.size(); i += 4) {
            best = std::max(best, static_cast<int>(picture.pixels[i]));
        }
        return best;
    };
    // This picture is thrown away; it gives the effect one more frame to put out sparks. Play is
    // never called, so the effect has started by itself.
    Draw();
    EXPECT_GT(brightest(Draw()), 200);
    effect.Clear();
    // Draw steps another frame after Clear, and the picture must still be black although the
    // effect is set to loop.
    EXPECT_EQ(brightest(Draw()), 0);
}

// A pooled hit effect is the same object played again and again: each play must still scatter its own way.
TEST_F(RenderTest, AParticleEffectPlayedAgainScattersItsSparksAnew) {
    ParticleEffect& effect = OrangeSparksOnBlack();
    // Both plays start from a cleared effect and are pictured at the same age, 20 frames plus the
    // one inside Draw. Any difference between the pictures therefore comes from the scatter and
    // not from the time.
    auto pictureAfterAPlay = [&] {
        effect.Clear();
        effect.Play();
        runtime_.StepFrames(20);
        return Draw().pixels;
    };
    const auto first = pictureAfterAPlay();
    const auto second = pictureAfterAPlay();
    EXPECT_NE(first, second);
}

TEST_F(RenderTest, ScreenshotIsAPngOfThePicture) {
    SceneObject& box = runtime_.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    box.AddComponent<ShapeRenderer>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    const RgbaImage picture = Draw();
    const std::string path = ::testing::TempDir() + "runewake_frame.png";
    WritePng(path, picture);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb deliver RGBA whatever the file stores, which matches the
    // layout of picture.pixels. The buffer belongs to the caller until stbi_image_free.
    unsigned char* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), read));
    stbi_image_free(read);
    std::remove(path.c_str());

    // WritePng does not create missing folders; it reports them by throwing.
    EXPECT_THROW(WritePng(::testing::TempDir() + "no/such/folder/frame.png", picture), Error);
    EXPECT_FALSE(std::ifstream(::testing::TempDir() + "no/such/folder/frame.png.partial").good());
}

// Where the camera ends up is game state: drawing frames must not change it.
TEST(WindowlessTest, DrawingChangesNothingTheGameSees) {
    // Plays the same 30 frames and returns what the game could observe. Only the window and the
    // renderer differ between the two runs, so the Screen keeps the same size in both.
    auto run = [](bool draw) {
        Runtime runtime;
        // Declared before the renderer so that it is destroyed after it.
        std::unique_ptr<Window> window;
        std::unique_ptr<Renderer> renderer;
        if (draw) {
            window = std::make_unique<Window>(WindowSettings{"test", {1280, 720}, false, false});
            renderer = std::make_unique<Renderer>();
        }
        SceneObject& cameraObject = runtime.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        Transform& target = runtime.CreateObject("Target").GetTransform();
        runtime.CreateObject("Follow").AddComponent<FollowCamera>().follow = &target;
        ImpulseSource& shake = runtime.CreateObject("Shake").AddComponent<ImpulseSource>();
        SceneObject& canvasObject = runtime.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        RectTransform& bar = RequireRectTransform(runtime.CreateObject("Bar", &canvasObject.GetTransform()));
        // Anchored to a corner, the bar moves if the screen size changes, which would reveal a
        // window that altered the layout.
        bar.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        bar.SetAnchoredPosition({-50.0f, -20.0f});
        std::vector<glm::vec3> seen;
        for (int frame = 0; frame < 30; ++frame) {
            target.SetEulerAngles({10.0f, frame * 3.0f, 0.0f});
            if (frame == 5) {
                shake.GenerateImpulse();
            }
            runtime.StepFrame();
            if (renderer) {
                renderer->DrawFrame(runtime);
            }
            // Three values a frame: the position covers following and shaking, the bar covers
            // layout, and the ray covers the projection.
            seen.push_back(camera.GetTransform().GetPosition());
            seen.push_back(bar.GetTransform().GetLocalPosition());
            seen.push_back(camera.ScreenPointToRay({100.0f, 100.0f, 0.0f}).direction);
        }
        return seen;
    };
    // The 90 recorded vectors are compared exactly, with no tolerance.
    EXPECT_EQ(run(false), run(true));
}

} // namespace
} // namespace engine
