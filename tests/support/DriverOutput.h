#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace tb::test {

// The values of the driver's output lines that carry the key, in order:
// OutputValues(run, "sound") gives the names of every sound line.
inline std::vector<nlohmann::json> OutputValues(const RunResult& run, const std::string& key) {
    std::vector<nlohmann::json> found;
    for (const auto& line : run.lines) {
        nlohmann::json parsed = nlohmann::json::parse(line);
        if (parsed.contains(key)) {
            found.push_back(parsed[key]);
        }
    }
    return found;
}

}  // namespace tb::test
