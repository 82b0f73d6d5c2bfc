#pragma once
// Sets an image's fill from three shared numbers: where a value stands between a minimum (empty) and a
// maximum (full). Scene data calls FillHPBar, for example when a shared variable announces a change.
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "src/core/FloatReference.h"

class ImageFillSetter : public engine::Component {
public:
    FloatReference Variable;             // "Value to use as the current "
    FloatReference Min;                  // "Min value that Variable to have no fill on Image."
    FloatReference Max;                  // "Max value that Variable can be to fill Image."
    engine::Handle<engine::Image> Image; // "Image to set the fill amount on."

    // Min equal to Max gives an empty image; otherwise the fraction, clamped to 0..1 (a Max below Min
    // inverts the range). A result that is not a number is passed on unclamped.
    void FillHPBar();

    static void Reflect(engine::TypeBuilder<ImageFillSetter>& type);
};
