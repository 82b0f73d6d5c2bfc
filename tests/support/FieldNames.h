#pragma once
// The serialized field names of a registered type, base fields first, as its registration lists them.
#include "engine/data/reflection/TypeRegistry.h"

#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string> FieldNames(const engine::TypeInfo& type);

} // namespace testsupport
