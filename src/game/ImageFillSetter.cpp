#include "src/game/ImageFillSetter.h"

#include "src/core/RequireField.h"

void ImageFillSetter::FillHPBar() {
    // Read in this order, so that a reference without its variable fails at the same point every time.
    const float min = Min.Value();
    const float max = Max.Value();
    const float value = Variable.Value();
    float fill = 0.0f;
    if (min != max) {
        fill = (value - min) / (max - min);
        // Comparisons rather than a clamp: not-a-number passes through both.
        if (fill < 0.0f) {
            fill = 0.0f;
        } else if (fill > 1.0f) {
            fill = 1.0f;
        }
    }
    CORE::General::RequireField(Image, *this, "Image").fillAmount = fill;
}

void ImageFillSetter::Reflect(engine::TypeBuilder<ImageFillSetter>& type) {
    type.Field("Variable", &ImageFillSetter::Variable)
        .Field("Min", &ImageFillSetter::Min)
        .Field("Max", &ImageFillSetter::Max)
        .Field("Image", &ImageFillSetter::Image)
        .Operation("FillHPBar", &ImageFillSetter::FillHPBar);
}
