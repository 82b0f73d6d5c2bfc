#pragma once
// A type's own name without its namespaces ("AudioManager"): the name of a service made on demand and of
// a component in error messages.
#include <string>
#include <typeinfo>

namespace CORE::General {

std::string SimpleTypeName(const std::type_info& type);

} // namespace CORE::General
