#pragma once
// A fighter's body parts, as strikers and projectiles reach them: its root, the skinned body whose bounds
// centre projectiles home on, and the bone point where hits are recorded and effects attach. The player's
// and the monsters' bodies derive from it.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/view/SkinnedMeshRenderer.h"

namespace Core::Combat {

class ICombatEntity {
public:
    virtual ~ICombatEntity() = default;

    engine::Handle<engine::Transform> Instancetransform;
    engine::Handle<engine::SkinnedMeshRenderer> skinnedMesh;
    engine::Handle<engine::Transform> bonePoint;

protected:
    ICombatEntity() = default;
    ICombatEntity(const ICombatEntity&) = default;
    ICombatEntity& operator=(const ICombatEntity&) = default;
};

} // namespace Core::Combat
