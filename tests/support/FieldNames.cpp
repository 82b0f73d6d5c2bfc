/*
 * Copies each field's name from the type's registration, keeping the order in which AllFields
 * returns them.
 */
#include "tests/support/FieldNames.h"

namespace testsupport {

std::vector<std::string> FieldNames(const engine::TypeInfo& type) {
    std::vector<std::string> names;
    for (const engine::FieldInfo* field : type.AllFields()) {
        names.push_back(field->name);
    }
    return names;
}

} // namespace testsupport
