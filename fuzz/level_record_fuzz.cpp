// Level files: the whole record loader (parse, field checks, record checks)
// must turn any bytes into a record or a list of faults, never a crash; a
// record it accepts must read back the same after writing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "model/JsonRecordFile.h"
#include "model/LevelJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tb;
    fuzz::QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadProblems problems;
    const std::optional<LevelData> level = ReadJsonRecordText(text, LevelFromJson, problems);
    if (level.has_value() == problems.HasErrors()) {
        fuzz::Fail("a level is returned exactly when there are no errors");
    }
    if (level) {
        ReadProblems again;
        const std::optional<LevelData> back =
            ReadJsonRecordText(LevelToJson(*level).dump(), LevelFromJson, again);
        if (!back || !(*back == *level)) {
            fuzz::Fail("an accepted level reads back the same after writing");
        }
    }
    return 0;
}
