/*
 * Turns a captured exception into one log line by rethrowing it and letting the catch clauses sort
 * out its type.
 */
#include "engine/core/Error.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}
} // namespace

std::string DescribeError(const std::exception_ptr& error) {
    // Error derives from std::exception, so its clause must stay first.
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return std::string(e.TypeName()) + ": " + e.what();
    } catch (const std::exception& e) {
        return Demangle(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace engine
