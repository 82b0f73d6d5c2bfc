/*
 * Exposes the fields that drawn elements share and gives each element a rectangle when it awakes.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    RequireRectTransform(GetObject());
}

} // namespace engine
