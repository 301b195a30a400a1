// The game configuration: any bytes give a configuration or a list of faults,
// never a crash or a hang (a long list of screen sizes included); an accepted
// configuration reads back the same after writing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "model/GameConfigurationJson.h"
#include "model/JsonRecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tb;
    fuzz::QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadProblems problems;
    const std::optional<GameConfiguration> config =
        ReadJsonRecordText(text, GameConfigurationFromJson, problems);
    if (config.has_value() == problems.HasErrors()) {
        fuzz::Fail("a configuration is returned exactly when there are no errors");
    }
    if (config) {
        ReadProblems again;
        const std::optional<GameConfiguration> back = ReadJsonRecordText(
            GameConfigurationToJson(*config).dump(), GameConfigurationFromJson, again);
        if (!back || !(*back == *config)) {
            fuzz::Fail("an accepted configuration reads back the same after writing");
        }
    }
    return 0;
}
