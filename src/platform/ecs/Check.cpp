/*
 * Logs the message before aborting, because abort does not return.
 */
#include "platform/ecs/Check.h"

#include <cstdlib>

#include "platform/log/Log.h"

namespace tb::ecs::detail {

void Fail(const std::string& message) {
    Log::Error(message);
    std::abort();
}

}  // namespace tb::ecs::detail
