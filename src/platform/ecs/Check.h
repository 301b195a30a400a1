#pragma once

#include <fmt/format.h>

#include <string>

namespace tb::ecs::detail {

// Logs the message as an error and aborts. Misuse of the store (reading a
// component that is not there, changing a pool that a loop is walking) would
// otherwise corrupt the board quietly, so these checks stay on in every build.
[[noreturn]] void Fail(const std::string& message);

}  // namespace tb::ecs::detail

// Checks a precondition of the entity store; the message (fmt format string
// and arguments) is only built when the check fails.
#define TB_ECS_CHECK(condition, ...)                             \
    do {                                                         \
        if (!(condition)) [[unlikely]] {                         \
            ::tb::ecs::detail::Fail(::fmt::format(__VA_ARGS__)); \
        }                                                        \
    } while (false)
