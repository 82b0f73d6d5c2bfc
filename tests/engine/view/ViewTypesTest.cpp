// The view and interface types as scene data sees them: names, bases and fields in declared order.
#include "engine/EngineTypes.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Compares the registered description of the view and interface types with a written table. The
// engine types are registered first, then each row is looked up by name and checked for its base
// and its complete field list. A field that is added, renamed or moved makes its row fail until
// the table is changed as well.
TEST(ViewTypesTest, EveryTypeHasItsBaseAndItsFieldsInDeclaredOrder) {
    struct Case {
        const char* type;
        const char* base;
        std::vector<std::string> fields; // the base's first
    };
    // Fields of the base lead each list, so Image and Text both begin with color and raycastTarget
    // from Graphic. SkinnedMeshRenderer repeats the list of ShapeRenderer because it adds no field
    // of its own.
    const Case cases[] = {
        {"Camera",
         "CanvasCamera",
         {"fieldOfView", "nearClipPlane", "farClipPlane", "depth", "clearFlags", "backgroundColor",
          "cullingMask"}},
        {"FollowCamera",
         "Component",
         {"fieldOfView", "follow", "cameraDistance", "shoulderOffset", "priority", "impulseGain"}},
        {"ImpulseSource", "Component", {"defaultVelocity", "frequency", "duration"}},
        {"ShapeRenderer",
         "Component",
         {"shape", "color", "center", "size", "radius", "height", "castShadow"}},
        {"SkinnedMeshRenderer",
         "ShapeRenderer",
         {"shape", "color", "center", "size", "radius", "height", "castShadow"}},
        {"RectTransform", "Component", {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"}},
        {"Canvas", "Component", {"renderMode", "worldCamera", "sortingOrder", "acceptsTouches"}},
        {"CanvasScaler",
         "Component",
         {"uiScaleMode", "scaleFactor", "referenceResolution", "landscapeMatch", "portraitMatch"}},
        {"Image",
         "Graphic",
         {"color", "raycastTarget", "type", "fillMethod", "fillOrigin", "fillClockwise", "fillAmount"}},
        {"Text", "Graphic", {"color", "raycastTarget", "text", "fontSize", "alignment"}},
        {"Button",
         "Component",
         {"interactable", "normalColor", "pressedColor", "disabledColor", "onClick", "onPress", "onRelease"}},
    };
    // The lookups below need the types to be registered, so this must come first.
    RegisterEngineTypes();
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = registry.Find(c.type);
        // Fatal, because the checks after it read through the pointer; the same goes for the base.
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->isAbstract);
        ASSERT_NE(info->base, nullptr);
        EXPECT_EQ(info->base->name, c.base);
        const std::vector<std::string> fields = testsupport::FieldNames(*info);
        // Whole vectors are compared, so a wrong order fails just like a missing name.
        EXPECT_EQ(fields, c.fields);
    }
    // Operations are looked up separately from fields, so the table does not cover this one.
    EXPECT_NE(registry.Find("ImpulseSource")->FindOperation("GenerateImpulse"), nullptr);
}

} // namespace
} // namespace engine
