/*
 * Tries settings on a throwaway instance and gathers the problems as text lines. Fields are read
 * first, and the registered checks run only if that added no problem.
 */
#include "engine/data/reflection/SettingsCheck.h"

#include "engine/core/SettingError.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void CheckSettings(const TypeInfo& type, const Object& object) {
    if (type.base != nullptr) {
        // The recursion reaches the root type first, so a derived check can rely on its bases'
        // checks having passed.
        CheckSettings(*type.base, object);
    }
    if (type.validate) {
        type.validate(object);
    }
}

void CheckFieldsAndSettings(const JsonValue* fields, const TypeInfo& type, const std::string& name,
                            ReadPolicy& policy, FieldPath& path, std::vector<std::string>& problems) {
    const std::unique_ptr<Object> scratch = type.create();
    scratch->SetName(name);
    // The list may already hold problems from earlier calls, so only growth counts as failure
    // here.
    const size_t before = problems.size();
    if (fields != nullptr) {
        ReadFields(*fields, type, scratch.get(), policy, path, &problems);
    }
    if (problems.size() != before) {
        return; // the settings are only worth checking once every field could be read
    }
    CheckSettings(type, *scratch, path, problems);
}

void CheckSettings(const TypeInfo& type, const Object& object, FieldPath& path,
                   std::vector<std::string>& problems) {
    try {
        // The first check that throws ends the run, so one call adds at most one problem.
        CheckSettings(type, object);
    } catch (const SettingError& error) {
        path.Push(error.Field());
        problems.push_back(path.Describe() + ": " + error.Problem());
        path.Pop();
    } catch (const Error& error) {
        problems.push_back(path.Describe() + ": " + error.what());
    }
}

} // namespace engine
