#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
const std::string& Component::Tag() const {
    return owner_->Tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return owner_->Tag() == tag;
}

void Component::SetEnabled(bool enabled) {
    owner_->GetRuntime().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

} // namespace engine
