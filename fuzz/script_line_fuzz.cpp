// Script lines: the driver's line parser (blanks, comments, words, the rest of
// the line, integers and numbers) must turn any bytes into a command run or an
// error line, never a crash. The input is handed to commands of the target's
// own that only read their arguments, so no real command runs (a fuzzed
// "screenshot" would write files, a fuzzed "frames" could run for days).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/ScriptDriver.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"

namespace {

using tb::CommandArgs;

struct Probe {
    const char* Name;
    void (*Read)(CommandArgs& args);
};

constexpr Probe Probes[] = {
    {"probe-int", [](CommandArgs& args) { (void)args.Int("value"); }},
    {"probe-number", [](CommandArgs& args) { (void)args.Number("value"); }},
    {"probe-word-rest",
     [](CommandArgs& args) {
         (void)args.Word("name");
         (void)args.Rest("text", true);
     }},
    {"probe-words",
     [](CommandArgs& args) {
         while (!args.Empty()) {
             (void)args.Word("word");
         }
         args.End();
     }},
    {"probe-int-end",
     [](CommandArgs& args) {
         (void)args.Int("count");
         args.End();
     }},
};

tb::ScriptDriver& Driver() {
    static tb::Engine engine(tb::EngineOptions{1, 0}, std::make_unique<tb::HeadlessBackend>());
    static std::FILE* nowhere = std::fopen("/dev/null", "w");
    static tb::JsonLines out(nowhere);
    static tb::ScriptDriver* driver = [] {
        tb::Scenes::ClearRegistry();
        tb::Scenes::Register(0, "Start", [] {});
        engine.RunFrame();
        auto* made = new tb::ScriptDriver(engine, out);
        for (const Probe& probe : Probes) {
            made->AddCommand(probe.Name, probe.Read);
        }
        return made;
    }();
    return *driver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tb::fuzz::QuietLog quiet;
    if (size == 0) {
        return 0;
    }
    // The first byte picks the command; a pick past the probes names a
    // command that does not exist.
    const size_t pick = data[0] % (std::size(Probes) + 1);
    const std::string name = pick < std::size(Probes) ? Probes[pick].Name : "probe-missing";
    const std::string line =
        name + " " + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    Driver().Execute(line);
    return 0;
}
