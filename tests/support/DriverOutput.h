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

// The texts of the driver's log lines, in order.
inline std::vector<std::string> LogTexts(const RunResult& run) {
    std::vector<std::string> texts;
    for (const nlohmann::json& log : OutputValues(run, "log")) {
        texts.push_back(log["text"].get<std::string>());
    }
    return texts;
}

// How many log lines of that level ("info", "warning", "error") contain `part`.
inline int CountLogged(const RunResult& run, const std::string& level, const std::string& part) {
    int count = 0;
    for (const nlohmann::json& log : OutputValues(run, "log")) {
        count +=
            log["level"] == level && log["text"].get<std::string>().find(part) != std::string::npos;
    }
    return count;
}

}  // namespace tb::test
