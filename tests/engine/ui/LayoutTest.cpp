// Rect transforms inside canvases, and the canvas scaler's portrait and landscape sizes.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Carries a point of the element's own space to pixels. The divide by w keeps the result right for
// a perspective toScreen as well; with w = 1 it changes nothing.
glm::vec2 ScreenCorner(const UiElement& element, glm::vec2 local) {
    const glm::vec4 screen = element.toScreen * glm::vec4(local, 0.0f, 1.0f);
    return {screen.x / screen.w, screen.y / screen.w};
}

class LayoutTest : public ::testing::Test {
protected:
    // The screen gets its size before the canvas exists. The expected pixels in the tests below
    // are worked out from 800 x 600 unless a test sets another size.
    LayoutTest() {
        runtime_.GetSystem<Screen>().SetSize({800, 600});
        SceneObject& canvasObject = runtime_.CreateObject("Canvas");
        canvas_ = &canvasObject.AddComponent<Canvas>();
    }

    // A null parent puts the element straight under the canvas. The RectTransform is looked up
    // after the Image is added and is dereferenced unchecked, so it has to be on the object by
    // then.
    RectTransform& AddElement(const char* name, Transform* parent = nullptr) {
        SceneObject& object =
            runtime_.CreateObject(name, parent != nullptr ? parent : &canvas_->GetTransform());
        object.AddComponent<Image>();
        return *object.GetComponent<RectTransform>();
    }

    // Runs one layout into a new list, so each call shows the tree as it is at that moment. Lists
    // taken earlier are not updated; a test that changes something must call this again.
    std::vector<UiElement> Layout() {
        std::vector<UiElement> elements;
        runtime_.GetSystem<UiSystem>().LayoutScreenCanvases(elements);
        return elements;
    }

    Runtime runtime_;
    // Points at a component of an object created through runtime_; the fixture does not own it.
    Canvas* canvas_ = nullptr;
};

TEST_F(LayoutTest, AnchoredToACornerStaysThereWhenTheScreenChanges) {
    RectTransform& button = AddElement("Button");
    button.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f}); // bottom right
    button.SetSizeDelta({100.0f, 50.0f});
    // The anchor is the corner (800, 0), so the centre lands on (740, 40). Taking off half the
    // size, (50, 25), gives the corner (690, 15) expected below.
    button.SetAnchoredPosition({-60.0f, 40.0f});
    std::vector<UiElement> elements = Layout();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(ScreenCorner(elements[0], elements[0].rect.min), glm::vec2(690.0f, 15.0f));

    // Only the screen changes, not the button. The anchor moves to (600, 0), so the lower left
    // corner becomes 600 - 60 - 50 = 490 across and stays at 15 up.
    runtime_.GetSystem<Screen>().SetSize({600, 900});
    elements = Layout();
    EXPECT_EQ(ScreenCorner(elements[0], elements[0].rect.min), glm::vec2(490.0f, 15.0f));
    EXPECT_EQ(button.GetAnchoredPosition(), glm::vec2(-60.0f, 40.0f));
}

TEST_F(LayoutTest, StretchedAnchorsFollowTheParentsSize) {
    RectTransform& panel = AddElement("Panel");
    panel.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors apart, the size delta is added to the distance between them: 800 - 20 = 780
    // and 600 - 20 = 580. The missing 20 is shared by both sides, which leaves a margin of 10.
    panel.SetSizeDelta({-20.0f, -20.0f});
    const std::vector<UiElement> elements = Layout();
    EXPECT_EQ(elements[0].rect.size, glm::vec2(780.0f, 580.0f));
    EXPECT_EQ(ScreenCorner(elements[0], elements[0].rect.min), glm::vec2(10.0f, 10.0f));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& label = AddElement("Label");
    label.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f}); // top left, from the canvas's (800 x 600) corner
    label.SetAnchoredPosition({50.0f, -50.0f});
    // Local positions count from the middle of the canvas, so its top left corner is (-400, 300),
    // and adding (50, -50) gives (-350, 250). No layout runs in this test: the two positions must
    // agree as soon as either is set.
    EXPECT_EQ(label.GetTransform().GetLocalPosition(), glm::vec3(-350.0f, 250.0f, 0.0f));
    // The way back: (-300, 200) less the corner (-400, 300) is (100, -100).
    label.GetTransform().SetLocalPosition({-300.0f, 200.0f, 0.0f});
    EXPECT_EQ(label.GetAnchoredPosition(), glm::vec2(100.0f, -100.0f));
}

TEST_F(LayoutTest, CanvasScaleAndPositionPlaceTheWholeCanvas) {
    RectTransform& box = AddElement("Box");
    box.SetSizeDelta({100.0f, 100.0f});
    RectTransform& canvasRect = *canvas_->GetComponent<RectTransform>();
    canvasRect.SetLocalScale({0.5f, 0.5f, 0.5f});
    // The canvas centre moves from (400, 300) to (440, 280). The offset is in screen pixels and is
    // not halved by the scale, while the box shrinks from 100 to 50 pixels, so it reaches 25 each
    // way: 415 to 465 across and 255 to 305 up.
    canvasRect.SetAnchoredPosition({40.0f, -20.0f});
    const std::vector<UiElement> elements = Layout();
    EXPECT_EQ(ScreenCorner(elements[0], elements[0].rect.min), glm::vec2(415.0f, 255.0f));
    EXPECT_EQ(ScreenCorner(elements[0], elements[0].rect.Max()), glm::vec2(465.0f, 305.0f));
}

TEST_F(LayoutTest, InactiveAndDisabledElementsAreLeftOut) {
    RectTransform& shown = AddElement("Shown");
    // Hidden is switched off further down, and its child must vanish with it although the child
    // itself stays active.
    AddElement("Child of hidden", &AddElement("Hidden").GetTransform());
    // Here the object stays active and only its Image is disabled, which is enough to leave it
    // out.
    AddElement("Disabled").GetComponent<Image>()->SetEnabled(false);
    runtime_.FindObjectByName("Hidden")->SetActive(false);
    const std::vector<UiElement> elements = Layout();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].object, &shown.GetObject());
}

TEST(CanvasScalerTest, ReferenceTurnsWithThePhone) {
    // One screen size with the match for each orientation. A match of 0 follows the width, 1 the
    // height, and values between blend the two ratios in log space. For 1920 x 540 the ratios are
    // 1 and 0.5, and halfway between them is the square root of 0.5, about 0.7071.
    struct Case {
        glm::ivec2 screen;
        float landscapeMatch;
        float portraitMatch;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 0.5f, 1.0f}, // the reference itself
        {{1280, 720}, 0.0f, 0.0f, 2.0f / 3.0f},
        {{1080, 1920}, 0.5f, 0.5f, 1.0f},             // turned upright: the reference turns too
        {{540, 960}, 0.0f, 1.0f, 0.5f},               // portrait by height: 960 / 1920
        {{1000, 900}, 0.0f, 1.0f, 1000.0f / 1920.0f}, // landscape, by width
        {{1920, 540}, 0.5f, 0.5f, 0.70710678f},       // halfway in log space between 1 and 0.5
    };
    Runtime runtime;
    CanvasScaler& scaler = runtime.CreateObject("Canvas").AddComponent<CanvasScaler>();
    // One scaler serves all the rows, so ScaleFor has to read the match fields at each call. The
    // two matches differ in some rows to show which one was picked: 1000 x 900 gives 0.52 by width
    // but would give 0.83 by height.
    for (const Case& c : cases) {
        scaler.landscapeMatch = c.landscapeMatch;
        scaler.portraitMatch = c.portraitMatch;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    // A negative factor is not used as it stands: the scale falls back to 1.
    scaler.scaleFactor = -3.0f;
    EXPECT_EQ(scaler.ScaleFor({800, 600}), 1.0f);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// The alpha drawn is the graphic's own alpha times that of each group on its object or above it.
// With both groups at 0.5 the panel gets 0.25, and the label, 0.8 by itself, gets 0.2.
TEST_F(LayoutTest, CanvasGroupsMultiplyTheAlphaOfEverythingBelowThem) {
    RectTransform& panel = AddElement("Panel");
    RectTransform& label = AddElement("Label", &panel.GetTransform());
    label.GetObject().GetComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.8f};
    CanvasGroup& outer = canvas_->GetObject().AddComponent<CanvasGroup>();
    CanvasGroup& inner = panel.GetObject().AddComponent<CanvasGroup>();

    const struct {
        float outer;
        float inner;
        float panelAlpha;
        float labelAlpha;
    } rows[] = {{1.0f, 1.0f, 1.0f, 0.8f},
                {0.5f, 1.0f, 0.5f, 0.4f},
                {0.5f, 0.5f, 0.25f, 0.2f},
                {2.0f, -1.0f, 0.0f, 0.0f},
                {NAN, 1.0f, 0.0f, 0.0f}};
    // The last two rows hold alphas outside 0 to 1 and one that is not a number. A group at -1
    // counts as 0 and so does NAN, so neither can reach the colour. The panel comes first in the
    // list because a parent is laid out before its children.
    for (const auto& row : rows) {
        outer.SetAlpha(row.outer);
        inner.SetAlpha(row.inner);
        const std::vector<UiElement> elements = Layout();
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_FLOAT_EQ(elements[0].color.w, row.panelAlpha) << row.outer << " " << row.inner;
        EXPECT_FLOAT_EQ(elements[1].color.w, row.labelAlpha) << row.outer << " " << row.inner;
    }
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// The interface keeps what it found on each element between frames; every change to the tree or to an
// element's components must show in the next layout all the same.
TEST_F(LayoutTest, ALayoutAfterTheTreeOrItsComponentsChangeShowsTheChange) {
    RectTransform& first = AddElement("First");
    // Has no graphic yet, so the first list leaves it out although it sits between First and
    // Second in the tree.
    SceneObject& bare = runtime_.CreateObject("Bare", &canvas_->GetTransform());
    RectTransform& second = AddElement("Second");
    AddElement("Inner", &second.GetTransform()).GetObject().AddComponent<Canvas>(); // part of the outer one
    // Each call lays out afresh and returns the names in drawing order, parents before children
    // and siblings in tree order. Calling it after each change makes every step start from what
    // the previous layout kept.
    auto names = [this] {
        std::vector<std::string> shown;
        for (const UiElement& element : Layout()) {
            shown.push_back(element.object->GetName());
        }
        return shown;
    };
    using Names = std::vector<std::string>;
    ASSERT_EQ(names(), (Names{"First", "Second", "Inner"}));

    bare.AddComponent<Image>(); // a graphic where there was none
    EXPECT_EQ(names(), (Names{"First", "Bare", "Second", "Inner"}));

    runtime_.Destroy(*first.GetObject().GetComponent<Image>());
    // A frame passes before the next layout, so the check does not depend on Destroy taking the
    // Image away at once.
    runtime_.StepFrame();
    first.GetObject().AddComponent<CanvasGroup>(); // as many components as before, the last one new
    EXPECT_EQ(names(), (Names{"Bare", "Second", "Inner"}));

    // Inner moves along with its parent. First comes before Bare among the canvas's children, so
    // the whole branch is now listed ahead of Bare.
    second.GetTransform().SetParent(&first.GetTransform()); // moved into a node visited earlier
    first.GetObject().AddComponent<Image>();
    EXPECT_EQ(names(), (Names{"First", "Second", "Inner", "Bare"}));

    bare.SetActive(false);
    EXPECT_EQ(names(), (Names{"First", "Second", "Inner"}));

    // A canvas that comes under another is drawn as part of it, no longer on its own.
    SceneObject& outer = runtime_.CreateObject("Outer");
    // Outer has an Image but no Canvas above it or on it, so the Image is not drawn, and canvas_
    // still counts as the topmost canvas.
    outer.AddComponent<Image>();
    canvas_->GetTransform().SetParent(&outer.GetTransform());
    EXPECT_EQ(names(), (Names{"First", "Second", "Inner"}));
    // Now Outer is the topmost canvas: its own Image appears first, and the elements of canvas_
    // must be listed once, not a second time through their old canvas.
    outer.AddComponent<Canvas>();
    EXPECT_EQ(names(), (Names{"Outer", "First", "Second", "Inner"}));
}

} // namespace
} // namespace engine
