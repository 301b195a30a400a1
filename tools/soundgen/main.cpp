// soundgen: synthesises every sound of the game and writes them as WAV files,
// with a README that lists them. The output is the same on every run.
//
//   soundgen [--out content/sounds] [--only NAME ...] [--list] [--no-readme]
#include <fmt/core.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Sounds.h"
#include "Wav.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kReadmeHeader = R"(# Sounds

Every sound of the game, synthesised by `tools/soundgen` (deterministic: the
same files on every run). Effects are synthesised mono at 44100 Hz with soft
edges, so they start and stop without a click; the music is mono at 22050 Hz
and loops without a seam. They ship as Ogg Vorbis, encoded by `oggenc`
(vorbis-tools, from scripts/install-deps.sh) with a fixed stream serial, so the
files are the same on every run too; WAV files of the same names still load.
Do not edit these files by hand: change the generator and run it again.

    cmake --build <build dir> --target soundgen
    <build dir>/tools/soundgen --ogg --out content/sounds  # all sounds and this README
    <build dir>/tools/soundgen --list                      # names and purposes
    cmake --build <build dir> --target generate_sounds     # the same as the first line

Effects are played by name (the file name without ".ogg"). The menu clips of
the app-wide sound manager are named after its clip fields, capitalised
(`buttonClick` is `ButtonClick.ogg`); its music clip `backGroundMusic` is
`music_loop.ogg`. Short effects last at most 0.6 s; the small fanfares of
results, unlocks, lives and the daily reward up to 1 s; the win and lose
jingles about 2 s; "Rain" 2.5 s, as it plays under a popup until it is stopped.

| File | Length | Played for |
|---|---|---|
)";

// Vorbis quality (0..10): 3 keeps these synthesised tones clean at about a
// tenth of their PCM size.
constexpr int kOggQuality = 3;

bool WriteReadme(const fs::path& file, const std::vector<tb::soundgen::SoundDefinition>& sounds,
                 const std::vector<double>& lengths, const char* extension) {
    std::ofstream stream(file, std::ios::trunc);
    if (!stream) {
        return false;
    }
    stream << kReadmeHeader;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        fmt::print(stream, "| {}.{} | {:.2f} s | {} |\n", sounds[i].name, extension, lengths[i],
                   sounds[i].purpose);
    }
    return static_cast<bool>(stream);
}

// Encodes a WAV file as Ogg Vorbis beside it with the packaged encoder, then
// removes the WAV. The serial is fixed so that the output repeats exactly.
bool EncodeOgg(const fs::path& wav) {
    const fs::path ogg = fs::path(wav).replace_extension(".ogg");
    const std::string command = fmt::format("oggenc -Q -q {} --serial 1 -o '{}' '{}'", kOggQuality,
                                            ogg.string(), wav.string());
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    std::error_code error;
    fs::remove(wav, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesise the game's sounds"};
    std::string out = std::string(TB_SOURCE_DIR) + "/content/sounds";
    std::vector<std::string> only;
    bool list = false;
    bool noReadme = false;
    bool ogg = false;
    app.add_option("--out", out, "Folder to write the sound files to");
    app.add_option("--only", only, "Write only these sounds (names without .wav)");
    app.add_flag("--list", list, "Print the names and purposes and stop");
    app.add_flag("--no-readme", noReadme, "Do not write README.md");
    app.add_flag("--ogg", ogg, "Encode each sound as Ogg Vorbis with oggenc (the shipped form)");
    CLI11_PARSE(app, argc, argv);

    const std::vector<tb::soundgen::SoundDefinition> sounds = tb::soundgen::GameSounds();
    if (list) {
        for (const auto& sound : sounds) {
            fmt::print("{:<18} {}\n", sound.name, sound.purpose);
        }
        return 0;
    }
    for (const std::string& name : only) {
        const bool known = std::any_of(sounds.begin(), sounds.end(),
                                       [&](const auto& sound) { return sound.name == name; });
        if (!known) {
            fmt::print(stderr, "soundgen: no sound named {}\n", name);
            return 2;
        }
    }

    std::error_code error;
    fs::create_directories(out, error);
    if (error) {
        fmt::print(stderr, "soundgen: cannot create {}: {}\n", out, error.message());
        return 2;
    }

    int failures = 0;
    std::vector<double> lengths;
    for (const auto& sound : sounds) {
        const bool wanted =
            only.empty() || std::find(only.begin(), only.end(), sound.name) != only.end();
        if (!wanted) {
            continue;
        }
        const tb::soundgen::Buffer buffer = sound.make();
        lengths.push_back(buffer.Seconds());
        const float peak = buffer.Peak();
        if (peak <= 0.0f) {
            fmt::print(stderr, "soundgen: {} came out silent\n", sound.name);
            ++failures;
            continue;
        }
        const fs::path file = fs::path(out) / (sound.name + ".wav");
        if (!tb::soundgen::WriteWav(file, buffer)) {
            fmt::print(stderr, "soundgen: cannot write {}\n", file.string());
            ++failures;
            continue;
        }
        if (ogg && !EncodeOgg(file)) {
            fmt::print(stderr, "soundgen: oggenc could not encode {}\n", file.string());
            ++failures;
            continue;
        }
        fmt::print("{:<18} {:6.2f} s  {:5d} Hz  peak {:.2f}\n", sound.name, buffer.Seconds(),
                   buffer.Rate(), peak);
    }
    if (!noReadme && only.empty()) {
        const fs::path readme = fs::path(out) / "README.md";
        if (!WriteReadme(readme, sounds, lengths, ogg ? "ogg" : "wav")) {
            fmt::print(stderr, "soundgen: cannot write {}\n", readme.string());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
