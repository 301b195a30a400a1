#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace tb {

// The deepest nesting of arrays and objects any JSON the game reads may have.
// Our own files nest about ten deep; a deeper document is refused while it is
// parsed, so nothing that later walks it recursively (printing, copying,
// comparing) can run out of stack on a document built to be deep.
constexpr int MaxJsonDepth = 64;

// Thrown by ParseJsonWithDepthLimit when the document nests deeper than allowed.
class JsonTooDeep : public std::runtime_error {
  public:
    explicit JsonTooDeep(int limit);
    int Limit() const { return limit_; }

  private:
    int limit_;
};

// Called for every parse event, as nlohmann's parser callback (depth, event,
// value); its result is ignored: every value is kept.
using JsonParseFollower =
    std::function<void(int depth, nlohmann::json::parse_event_t event, nlohmann::json& value)>;

// nlohmann::json::parse with a nesting limit: an array or object opened
// deeper than maxDepth stops the parse with JsonTooDeep before it is built.
// The library's own errors are thrown as they are (parse_error, ...).
nlohmann::json ParseJsonWithDepthLimit(std::string_view text, int maxDepth = MaxJsonDepth,
                                       const JsonParseFollower& follow = {});

}  // namespace tb
