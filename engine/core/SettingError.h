#pragma once
// A setting of a component or an asset holds a value it cannot use. The message names the owner and the field
// for the log; the field and the problem are kept apart too, so that a check of the data names the file.
#include "engine/core/Error.h"

#include <string>
#include <string_view>

namespace engine {

class Component;

class SettingError : public ArgumentError {
public:
    // "<owner>: field '<field>' <problem>", e.g. "CapsuleCollider on 'Wall': field 'radius' must be ...".
    SettingError(const std::string& owner, const std::string& field, const std::string& problem)
        : SettingError(owner + ": field '" + field + "' " + problem, field, problem, 0) {}
    // "<owner>: <path>: <problem>", for settings deep inside an asset ("layers[0].states[2].length").
    static SettingError AtPath(const std::string& owner, const std::string& path,
                               const std::string& problem) {
        return SettingError(owner + ": " + path + ": " + problem, path, problem, 0);
    }

    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }
    // Logged as the argument error it is.
    const char* TypeName() const noexcept override { return "ArgumentError"; }

private:
    SettingError(const std::string& message, const std::string& field, const std::string& problem, int)
        : ArgumentError(message), field_(field), problem_(problem) {}

    std::string field_;
    std::string problem_;
};

// Who a component's setting belongs to: "<type> on '<object>'", or the type alone for an instance made only
// to check data.
std::string SettingOwner(std::string_view typeName, const Component& component);

} // namespace engine
