/*
 * Shows a hit's amount as floating text near the object it struck. OnEnable does the scene
 * look-ups once and then calls Init, which reads the struck object from the parent, detaches and
 * places the number, and writes the label. LateUpdate then keeps it facing the camera. The number
 * must therefore be parented under the struck object before each activation.
 */
#include "src/combat/DamageTextBehaviour.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/core/Transform.h"
#include "src/combat/AfterEffects.h"
#include "src/core/RequireField.h"
#include "src/game/InterfaceCamera.h"

#include <array>
#include <charconv>
#include <cmath>

using CORE::General::RequireField;

void DamageTextBehaviour::OnEnable() {
    if (!_isDefined) {
        engine::Runtime& runtime = GetObject().GetRuntime();
        afterEffects = runtime.FindFirstComponent<AfterEffects>();
        // Marked before the camera look-up: a number whose look-up failed does not try again.
        _isDefined = true;
        _camera = &InterfaceCamera::Find(runtime);
        RequireField(canvas, *this, "canvas").worldCamera = _camera;
    }
    Init();
}

void DamageTextBehaviour::Init() {
    const engine::Transform* struck = GetTransform().GetParent();
    if (struck == nullptr) {
        throw engine::InvalidOperationError("DamageTextBehaviour on '" + GetObject().GetName() +
                                            "' has no struck object above it");
    }
    const glm::vec3 p = struck->GetPosition();
    engine::Transform& placed = RequireField(instancetransform, *this, "instancetransform").GetTransform();
    // Detached only after the struck position has been copied; from here on the placed transform
    // no longer moves with the struck object.
    placed.SetParent(nullptr, true);
    engine::Random& random = GetObject().GetRuntime().GetRandom();
    // With randomizePos at 0.5, each offset lies between 0.5 and -0.5. The height stays that of
    // the struck object.
    const float rx = random.Range(randomizePos, -randomizePos);
    const float rz = random.Range(randomizePos, -randomizePos);
    placed.SetPosition({p.x + rx, p.y, p.z + rz});

    // Written into the label's own string, which keeps its capacity from one outing to the next.
    std::array<char, 16> digits{};
    // Read at the moment of showing, so AfterEffects must already hold this hit's amount when the
    // number is enabled.
    const int32_t amount = RequireField(afterEffects, *this, "afterEffects").latestDamage;
    // The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough. No terminator
    // is written, which is why the length comes from written.ptr.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), amount);
    const std::string_view number(digits.data(), static_cast<size_t>(written.ptr - digits.data()));
    std::string& text = RequireField(damageTMP, *this, "damageTMP").text;
    text.clear();
    // An amount of 25 reads "25" for NORMAL and "CRIT 25!" for every other type, HEAL included.
    if (hitType != Others::Projectile::HitType::NORMAL) {
        text.append("CRIT ").append(number).append("!");
    } else {
        text.append(number);
    }
}

void DamageTextBehaviour::LateUpdate() {
    InterfaceCamera::Face(GetTransform(), RequireField(_camera, *this, "_camera").GetTransform());
}

void DamageTextBehaviour::Reflect(engine::TypeBuilder<DamageTextBehaviour>& type) {
    type.Field("hitType", &DamageTextBehaviour::hitType)
        .Field("damageTMP", &DamageTextBehaviour::damageTMP)
        .Field("animator", &DamageTextBehaviour::animator)
        .Field("canvas", &DamageTextBehaviour::canvas)
        .Field("instancetransform", &DamageTextBehaviour::instancetransform)
        .Field("randomizePos", &DamageTextBehaviour::randomizePos)
        // The bounds of both offset draws: an undefined or negative one would place the number anywhere.
        .Validate([](const DamageTextBehaviour& number) {
            // The finite test is needed beside the sign test because NaN < 0 is false.
            if (!std::isfinite(number.randomizePos) || number.randomizePos < 0.0f) {
                throw engine::SettingError(engine::SettingOwner("DamageTextBehaviour", number),
                                           "randomizePos", "must be a finite distance not below 0");
            }
        });
}
