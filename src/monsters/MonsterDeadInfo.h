#pragma once
// What a monster's death announces: the experience it grants and where it fell.
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <glm/vec3.hpp>

struct MonsterDeadInfo {
    // The default record (no experience, at the origin) only exists so that lists of payloads can be made.
    MonsterDeadInfo() = default;
    MonsterDeadInfo(int32_t exp, glm::vec3 position) : exp(exp), position(position) {}

    int32_t exp = 0;
    glm::vec3 position{0.0f};

    static void Reflect(engine::TypeBuilder<MonsterDeadInfo>& type) {
        type.Field("exp", &MonsterDeadInfo::exp).Field("position", &MonsterDeadInfo::position);
    }
};
