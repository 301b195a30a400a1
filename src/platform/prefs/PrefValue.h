#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace tb {

// A stored setting: the game keeps integers and a few strings.
using PrefValue = std::variant<std::int32_t, std::string>;

// Every setting by key, in byte order of the keys.
using PrefsMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefEntry {
    std::string key;
    PrefValue value;

    bool operator==(const PrefEntry&) const = default;
};

}  // namespace tb
