#pragma once
// A pooled floating damage number: each time its pool shows it under a struck object, it stands near that
// object with a random horizontal offset and shows the latest hit's amount ("CRIT 25!" on a critical
// template); late in every frame it turns to face the interface camera.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "src/combat/DamageInfo.h"

class AfterEffects;

class DamageTextBehaviour : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<DamageTextBehaviour>& type);

private:
    // The first time: finds AfterEffects and the interface camera, once and for good. Every time: Init.
    void OnEnable() override;
    void LateUpdate() override;

    // Places the number beside the struck object (its parent now) and writes its text.
    void Init();

    Others::Projectile::HitType hitType = Others::Projectile::HitType::NORMAL; // NORMAL: no "CRIT " words
    engine::Handle<engine::Text> damageTMP;
    bool _isDefined = false;
    engine::Handle<AfterEffects> afterEffects;
    engine::Handle<engine::Camera> _camera;
    engine::Handle<engine::Animator> animator; // plays whatever the template animates; no code reads it
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::RectTransform> instancetransform;
    float randomizePos = 0.0f; // largest offset on x and on z, in world units. [Limit: >= 0]
};
