/*
 * Hands the interface's component types to the type registry, each with its name, its base type
 * and, where it has one, the Reflect function that lists its fields.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    // CanvasCamera is registered without a Reflect function, so no fields are given for it here.
    registry.Register<CanvasCamera, Component>("CanvasCamera");
    registry.Register<RectTransform, Component>("RectTransform", &RectTransform::Reflect);
    registry.Register<Canvas, Component>("Canvas", &Canvas::Reflect);
    registry.Register<CanvasScaler, Component>("CanvasScaler", &CanvasScaler::Reflect);
    registry.Register<CanvasGroup, Component>("CanvasGroup", &CanvasGroup::Reflect);
    // Graphic is registered ahead of Image and Text, which name it as their base instead of
    // Component.
    registry.Register<Graphic, Component>("Graphic", &Graphic::Reflect);
    registry.Register<Image, Graphic>("Image", &Image::Reflect);
    registry.Register<Text, Graphic>("Text", &Text::Reflect);
    registry.Register<Button, Component>("Button", &Button::Reflect);
}

} // namespace engine
