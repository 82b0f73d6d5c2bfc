#pragma once
// Holds the blood-aura effect object, which scene data may switch on; nothing switches it off again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/TypeRegistry.h"

class FXPool : public engine::Component {
public:
    void BloodAuraShow();

    static void Reflect(engine::TypeBuilder<FXPool>& type);

private:
    engine::Handle<engine::SceneObject> bloodAura;
};
