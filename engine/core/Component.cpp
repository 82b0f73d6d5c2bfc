/*
 * Two Component calls that go through the owning object, so both need HasObject to be true.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

bool Component::CompareTag(const std::string& tag) const {
    return owner_->Tag() == tag;
}

void Component::SetEnabled(bool enabled) {
    owner_->GetRuntime().SetComponentEnabled(*this, enabled);
}

} // namespace engine
