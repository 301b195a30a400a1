/*
 * Formats entity handles for reading, testing for the null generation before printing both
 * numbers.
 */
#include "platform/ecs/Entity.h"

#include <fmt/format.h>

namespace tb::ecs {

std::string ToString(Entity entity) {
    if (entity.IsNull()) {
        return "null";
    }
    return fmt::format("{}:{}", entity.Index, entity.Generation);
}

}  // namespace tb::ecs
