/*
 * Demangles the type's runtime name and keeps what follows the last top-level scope separator; if
 * demangling fails, the raw name is cut instead.
 */
#include "src/core/SimpleTypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace CORE::General {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Cut at the last scope separator outside template arguments.
    size_t start = 0;
    // In A::B<C::D> the inner separator sits at depth 1, so start stays 3 and B<C::D> is returned.
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') {
            ++depth;
        } else if (full[i] == '>') {
            --depth;
        } else if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
        }
    }
    return full.substr(start);
}

} // namespace CORE::General
