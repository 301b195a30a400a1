// The settings file as found on start-up: any bytes in prefs.sqlite must give
// a store that opens (a damaged or foreign file is set aside and a fresh one
// started), keeps what is written after it opened, and whose stored values
// the game's readers take without crashing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, emptied before each input and removed at
// exit. Under /dev/shm when there is one: every write of the store is synced.
class WorkFolder {
  public:
    WorkFolder() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("tumbleberry-fuzz-settings-" + std::to_string(getpid()));
        fs::create_directories(path_);
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Emptied() const {
        for (const auto& entry : fs::directory_iterator(path_)) {
            fs::remove_all(entry.path());
        }
        return path_;
    }

  private:
    fs::path path_;
};

// The game's readers of stored values, run on whatever the file held. Each
// reads through Prefs as the game does; add new readers here (the stored
// lives and their refill time, the dates of the daily reward) as they land.
void ReadStoredValues() {
    for (const tb::PrefEntry& entry : tb::Prefs::All()) {
        (void)tb::Prefs::GetInt(entry.key, -1);
        (void)tb::Prefs::GetString(entry.key, "");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tb;
    fuzz::QuietLog quiet;
    static const WorkFolder work;
    const fs::path& folder = work.Emptied();
    std::ofstream(folder / PrefsStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    PrefsStore store;
    if (!store.Open(folder)) {
        fuzz::Fail("a store opens on a writable folder, whatever the file held");
    }
    Prefs::Use(&store);
    ReadStoredValues();
    store.SetInt("fuzz_probe", 7);
    store.Close();
    if (!store.Open(folder) || store.GetInt("fuzz_probe") != 7) {
        fuzz::Fail("a write made after opening is there on the next start");
    }
    store.Close();
    Prefs::Use(nullptr);
    return 0;
}
