#include "PerfCommands.h"

#include <sys/resource.h>

#include <memory>
#include <vector>

#include "ScriptDriver.h"
#include "platform/engine/Engine.h"

namespace tb {

// `frame-times start` records the main thread's work in every frame from
// then on; `frame-times` prints what was recorded since (and starts again):
//   {"frame_times": {"ms": [...], "rasterisations": N, "peak_rss_mb": M}}
// with the sprites rasterised in those frames and the process's peak memory.
void AddPerfCommands(ScriptDriver& driver) {
    auto rasterisedBefore = std::make_shared<long long>(0);
    driver.AddCommand("frame-times", [&driver, rasterisedBefore](CommandArgs& args) {
        Engine& engine = driver.GetEngine();
        const long long rasterised = engine.Device().Rasterisations();
        const std::vector<double> times = engine.TakeFrameTimes();
        if (!args.Empty()) {
            const std::string verb = args.Word("start");
            args.End();
            if (verb != "start") {
                throw CommandError("frame-times: expected start or nothing");
            }
        } else {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            driver.Out().Write({{"frame_times",
                                 {{"ms", times},
                                  {"rasterisations", rasterised - *rasterisedBefore},
                                  {"peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024}}}});
        }
        *rasterisedBefore = rasterised;
        engine.RecordFrameTimes();
    });
}

}  // namespace tb
