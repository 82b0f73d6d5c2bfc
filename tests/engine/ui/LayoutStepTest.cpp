// The draw step keeps the elements' transforms where their rect transforms put them, walking only the
// canvases where something changed; what is drawn always shows the elements as they are now.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/FlatCamera.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine {
namespace {

glm::vec2 LocalXY(const RectTransform& rect) {
    const glm::vec3 local = rect.GetTransform().GetLocalPosition();
    return {local.x, local.y};
}

// A screen-space canvas (800 x 600) holding a 200 x 100 panel at its centre, and a world-space health
// bar canvas (160 x 52 units, 100 units a metre) with a label and a fill along its bottom edge.
class LayoutStepTest : public ::testing::Test {
protected:
    LayoutStepTest() {
        runtime_.GetSystem<Screen>().SetSize({800, 600});
        SceneObject& screen = runtime_.CreateObject("Screen Canvas");
        screenCanvas_ = &screen.AddComponent<Canvas>();
        panel_ = &AddElement<Image>("Panel", screen, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
        // In the panel's top right corner, 10 in from both edges: (90, 40) from the panel's centre.
        corner_ =
            &AddElement<Image>("Corner", panel_->GetObject(), {1.0f, 1.0f}, {-10.0f, -10.0f}, {20.0f, 20.0f});

        monster_ = &runtime_.CreateObject("Monster");
        SceneObject& bar = runtime_.CreateObject("Health Bar", &monster_->GetTransform());
        barCanvas_ = &bar.AddComponent<Canvas>();
        barCanvas_->renderMode = RenderMode::WorldSpace;
        barCanvas_->worldCamera = &runtime_.CreateObject("UI Camera").AddComponent<FlatCamera>();
        bar.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        bar.GetTransform().SetLocalScale(glm::vec3(0.01f));
        bar.GetComponent<RectTransform>()->SetSizeDelta({160.0f, 52.0f});
        label_ = &AddElement<Text>("Name", bar, {0.5f, 1.0f}, {0.0f, -10.0f}, {160.0f, 20.0f});
        // 20 from the right edge and 12 up: (60, -14) from the bar's centre.
        fill_ = &AddElement<Image>("Fill", bar, {1.0f, 0.0f}, {-20.0f, 12.0f}, {40.0f, 10.0f});
        runtime_.StepFrame();
    }

    template <typename G>
    RectTransform& AddElement(const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size) {
        SceneObject& object = runtime_.CreateObject(name, &parent.GetTransform());
        object.AddComponent<G>();
        RectTransform& rect = *object.GetComponent<RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // A stretched element on `parent` with a dot on its top right corner; gives the dot.
    RectTransform& StretchedWithCornerDot(const char* name, SceneObject& parent) {
        RectTransform& stretched = AddElement<Image>(name, parent, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        stretched.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        return AddElement<Image>("Dot", stretched.GetObject(), {1.0f, 1.0f}, {0.0f, 0.0f}, {4.0f, 4.0f});
    }

    std::vector<UiElement> DrawnBars() {
        std::vector<UiElement> elements;
        runtime_.GetSystem<UiSystem>().LayoutWorldCanvases(*barCanvas_->worldCamera.Get(), elements);
        return elements;
    }

    Runtime runtime_;
    Canvas* screenCanvas_ = nullptr;
    RectTransform* panel_ = nullptr;
    RectTransform* corner_ = nullptr;
    SceneObject* monster_ = nullptr;
    Canvas* barCanvas_ = nullptr;
    RectTransform* label_ = nullptr;
    RectTransform* fill_ = nullptr;
};

TEST_F(LayoutStepTest, AResizedParentMovesItsChildrenByTheNextFrame) {
    ASSERT_EQ(LocalXY(*corner_), glm::vec2(90.0f, 40.0f));
    panel_->SetSizeDelta({400.0f, 200.0f});
    EXPECT_EQ(LocalXY(*corner_), glm::vec2(90.0f, 40.0f)); // until the draw step
    runtime_.StepFrame();
    EXPECT_EQ(LocalXY(*corner_), glm::vec2(190.0f, 90.0f));

    barCanvas_->GetComponent<RectTransform>()->SetSizeDelta({200.0f, 52.0f});
    runtime_.StepFrame();
    EXPECT_EQ(LocalXY(*fill_), glm::vec2(80.0f, -14.0f));
}

TEST_F(LayoutStepTest, AScreenOfAnotherSizeMovesTheElementsWithoutBeingDrawn) {
    panel_->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f}); // now centred on the top right corner
    runtime_.StepFrame();
    ASSERT_EQ(LocalXY(*panel_), glm::vec2(400.0f, 300.0f));
    runtime_.GetSystem<Screen>().SetSize({600, 900});
    runtime_.StepFrame();
    EXPECT_EQ(LocalXY(*panel_), glm::vec2(300.0f, 450.0f));
    EXPECT_EQ(LocalXY(*corner_), glm::vec2(90.0f, 40.0f));
}

// A transform moved by itself is taken in measured from the anchors it was moved against, and kept when
// the parent's rectangle later changes.
TEST_F(LayoutStepTest, AMoveMadeThroughTheTransformIsKeptWhenTheParentLaterChanges) {
    monster_->GetTransform().SetPosition({3.0f, 0.0f, 1.0f});
    barCanvas_->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    fill_->GetTransform().SetLocalPosition({50.0f, -14.0f, 0.0f});
    runtime_.StepFrame();
    runtime_.StepFrame();
    barCanvas_->GetComponent<RectTransform>()->SetSizeDelta({200.0f, 52.0f});
    runtime_.StepFrame();
    EXPECT_EQ(LocalXY(*fill_), glm::vec2(70.0f, -14.0f));
    EXPECT_EQ(fill_->GetAnchoredPosition(), glm::vec2(-30.0f, 12.0f));
}

TEST_F(LayoutStepTest, ElementsChangedWhileHiddenAreInPlaceWhenShownAgain) {
    struct Case {
        const char* hidden;
        bool wholeCanvas;
    };
    const Case cases[] = {{"the fill alone", false}, {"the whole canvas", true}};
    float width = 160.0f;
    for (const Case& c : cases) {
        SceneObject& hidden = c.wholeCanvas ? barCanvas_->GetObject() : fill_->GetObject();
        hidden.SetActive(false);
        runtime_.StepFrame();
        width += 40.0f;
        barCanvas_->GetComponent<RectTransform>()->SetSizeDelta({width, 52.0f});
        runtime_.StepFrame();
        runtime_.StepFrame();
        hidden.SetActive(true);
        runtime_.StepFrame();
        EXPECT_EQ(LocalXY(*fill_), glm::vec2(width * 0.5f - 20.0f, -14.0f)) << c.hidden;
        const std::vector<UiElement> drawn = DrawnBars();
        ASSERT_EQ(drawn.size(), 2u) << c.hidden;
        EXPECT_EQ(drawn[1].object, &fill_->GetObject()) << c.hidden;
        EXPECT_EQ(drawn[1].rect.size, glm::vec2(40.0f, 10.0f)) << c.hidden;
    }
}

// Neither a label's text nor a fill is part of the layout; what is drawn reads them as they are.
TEST_F(LayoutStepTest, ALabelOrFillSetOnAnUnchangedBarIsWhatIsDrawn) {
    ASSERT_EQ(DrawnBars().size(), 2u);
    label_->GetObject().GetComponent<Text>()->text = "Goblin";
    fill_->GetObject().GetComponent<Image>()->fillAmount = 0.25f;
    fill_->GetObject().GetComponent<Image>()->color = {0.0f, 1.0f, 0.0f, 1.0f};
    runtime_.StepFrame();
    const std::vector<UiElement> drawn = DrawnBars();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(static_cast<const Text*>(drawn[0].graphic)->text, "Goblin");
    EXPECT_EQ(static_cast<const Image*>(drawn[1].graphic)->fillAmount, 0.25f);
    EXPECT_EQ(drawn[1].color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

// An inner canvas is laid out inside the outer one's rectangle; once the outer canvas is gone it is a
// root of its own, a world-space one here, sized by its own rectangle alone.
TEST_F(LayoutStepTest, ACanvasLeftWithoutTheCanvasAboveIsLaidOutOnItsOwn) {
    SceneObject& inner = runtime_.CreateObject("Inner", &panel_->GetObject().GetTransform());
    inner.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    RectTransform& innerRect = *inner.GetComponent<RectTransform>();
    innerRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}); // the panel's whole 200 x 100
    innerRect.SetSizeDelta({0.0f, 0.0f});
    RectTransform& dot = AddElement<Image>("Dot", inner, {1.0f, 1.0f}, {0.0f, 0.0f}, {4.0f, 4.0f});
    runtime_.StepFrame();
    ASSERT_EQ(LocalXY(dot), glm::vec2(100.0f, 50.0f));
    runtime_.Destroy(*screenCanvas_);
    runtime_.StepFrame();
    runtime_.StepFrame();
    EXPECT_EQ(LocalXY(dot), glm::vec2(0.0f, 0.0f));
}

// A new parent given through the transform is in place after the next frame, drawn or not: a stretched
// element moved from the panel to the bar, and one made out of any canvas and then hung on the bar.
TEST_F(LayoutStepTest, AnElementReParentedThroughItsTransformIsInPlaceAfterOneFrame) {
    RectTransform& movedDot = StretchedWithCornerDot("Moved", panel_->GetObject());
    RectTransform& strayDot = StretchedWithCornerDot("Stray", runtime_.CreateObject("Shelf"));
    runtime_.StepFrame();
    ASSERT_EQ(LocalXY(movedDot), glm::vec2(100.0f, 50.0f));
    ASSERT_EQ(LocalXY(strayDot), glm::vec2(0.0f, 0.0f));

    Transform& bar = barCanvas_->GetTransform();
    movedDot.GetTransform().GetParent()->SetParent(&bar, false);
    strayDot.GetTransform().GetParent()->SetParent(&bar, false);
    runtime_.StepFrame();
    EXPECT_EQ(LocalXY(movedDot), glm::vec2(80.0f, 26.0f));
    EXPECT_EQ(LocalXY(strayDot), glm::vec2(80.0f, 26.0f));
}

// The bar's canvas hears of what changes an element's place (its own local position or parent), and of
// nothing else: a bar that turns and rides on its monster is not walked again, nor is one whose layout
// has just moved its elements.
TEST_F(LayoutStepTest, OnlyAMoveOrNewParentOfAnElementMarksItsCanvas) {
    struct Case {
        const char* change;
        std::function<void()> make;
        bool marks;
    };
    Transform& fill = fill_->GetTransform();
    Transform& bar = barCanvas_->GetTransform();
    Transform& monster = monster_->GetTransform();
    Transform& elsewhere = runtime_.CreateObject("Elsewhere").GetTransform();
    // The frame after the bar grows, the layout moves the fill, which is no news to the canvas.
    const Case cases[] = {
        {"the bar grows",
         [&] {
             barCanvas_->GetComponent<RectTransform>()->SetSizeDelta({200.0f, 52.0f});
         },
         true},
        {"the monster moves and the bar turns",
         [&] {
             monster.SetPositionAndRotation({4.0f, 0.0f, 2.0f}, EulerToQuat({0.0f, 90.0f, 0.0f}));
             bar.SetRotation(EulerToQuat({10.0f, 45.0f, 0.0f}));
         },
         false},
        {"the fill turns and grows",
         [&] {
             fill.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
             fill.SetLocalScale({2.0f, 2.0f, 1.0f});
         },
         false},
        {"the fill moves",
         [&] {
             fill.SetLocalPosition({1.0f, 2.0f, 0.0f});
         },
         true},
        {"the fill is placed in the world",
         [&] {
             fill.SetPosition({4.0f, 3.0f, 2.0f});
         },
         true},
        {"the fill leaves", [&] { fill.SetParent(&elsewhere); }, false},
        {"the fill comes back", [&] { fill.SetParent(&bar); }, true},
        {"the bar moves on its monster",
         [&] {
             bar.SetLocalPosition({0.0f, 2.5f, 0.0f});
         },
         true},
    };
    for (const Case& c : cases) {
        runtime_.StepFrame();
        ASSERT_FALSE(barCanvas_->TakeLayoutChange()) << "left waiting after a frame, before " << c.change;
        c.make();
        const bool marked = barCanvas_->TakeLayoutChange();
        EXPECT_EQ(marked, c.marks) << c.change;
        if (marked) {
            Canvas::ElementChanged(barCanvas_->GetTransform()); // back for the next frame's draw step
        }
    }
}

} // namespace
} // namespace engine
