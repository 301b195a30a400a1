#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Process.h"
#include "support/TempDir.h"

namespace tb::test {

// A test of the real executable in script mode: each run reads its script
// from standard input and keeps its settings in this test's data folder. A
// fixture says what else its runs get: the options (headless by default),
// the script lines every run starts with and the environment it sets.
class DriverTest : public ::testing::Test {
  protected:
    // Every run's options besides the script and the data folder.
    virtual std::vector<std::string> Options() const { return {"--headless"}; }
    // Script lines every run starts with.
    virtual std::string Prelude() const { return {}; }
    // NAME=VALUE settings of the environment for every run, beside the test's own.
    virtual std::vector<std::string> Environment() const { return {}; }

    // The options that point a run at this test's levels folder, with a seed.
    std::vector<std::string> LevelsOptions(const char* seed) const {
        return {"--headless", "--seed", seed, "--levels-dir", levels.Path().string()};
    }

    // Runs the executable on Prelude() and the script, with Options() and `extra`.
    RunResult Run(const std::string& script, const std::vector<std::string>& extra = {}) const {
        return RunIn(data, script, extra);
    }
    // The same with the settings in another folder (a fresh save per case).
    RunResult RunIn(const TempDir& dataDir, const std::string& script,
                    const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> argv;
        const std::vector<std::string> environment = Environment();
        if (!environment.empty()) {
            argv.push_back("/usr/bin/env");
            argv.insert(argv.end(), environment.begin(), environment.end());
        }
        argv.insert(argv.end(),
                    {TB_EXECUTABLE, "--script", "-", "--data-dir", dataDir.Path().string()});
        const std::vector<std::string> options = Options();
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), extra.begin(), extra.end());
        return RunWithInput(argv, Prelude() + script);
    }

    TempDir data;
    TempDir levels;
};

}  // namespace tb::test
