#include "platform/files/JsonText.h"

#include <fmt/format.h>

namespace tb {

JsonTooDeep::JsonTooDeep(int limit)
    : std::runtime_error(fmt::format("nested deeper than {} arrays and objects", limit)),
      limit_(limit) {}

nlohmann::json ParseJsonWithDepthLimit(std::string_view text, int maxDepth,
                                       const JsonParseFollower& follow) {
    using Event = nlohmann::json::parse_event_t;
    // The parser itself keeps its nesting in a stack of its own, so the check
    // runs before any recursion; the depth it reports for an opening bracket
    // is the number of containers already open around it.
    const auto check = [maxDepth, &follow](int depth, Event event, nlohmann::json& value) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            throw JsonTooDeep(maxDepth);
        }
        if (follow) {
            follow(depth, event, value);
        }
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), check);
}

}  // namespace tb
