/*
 * Logs the exception being handled, so it must be called inside a catch block.
 */
#include "engine/core/CallGuarded.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

#include <exception>

namespace engine::detail {

void LogHandledError() {
    Log::Error(DescribeError(std::current_exception()));
}

} // namespace engine::detail
