#pragma once
// The one check of a type's settings. A project load and runewake-asset check both run it on every asset and
// component: the values are read into an instance made for the check, then the checks of the type and of its
// bases (registered with TypeBuilder::Validate) run on it. The run-time code throws from the same checks.
#include "engine/data/reflection/FieldReader.h"

#include <string>
#include <vector>

namespace engine {

// Reads `fields` (null: the defaults) into a new instance of `type` named `name`, then checks its settings.
// Every problem is one line naming the file, object, component and field.
void CheckFieldsAndSettings(const JsonValue* fields, const TypeInfo& type, const std::string& name,
                            ReadPolicy& policy, FieldPath& path, std::vector<std::string>& problems);
// Runs the checks of `type`'s bases, then its own, on the object; throws what they throw.
void CheckSettings(const TypeInfo& type, const Object& object);
// The same, with a problem as one line at `path` (and the field that the check names).
void CheckSettings(const TypeInfo& type, const Object& object, FieldPath& path,
                   std::vector<std::string>& problems);

} // namespace engine
