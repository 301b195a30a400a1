#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// A content archive as a phone's package holds it: one file, an index line
// per entry ("PATH SIZE"), then the entries' bytes one after another.
void PackFolder(const fs::path& folder, const fs::path& archive) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            entries.emplace_back(entry.path().lexically_relative(folder).generic_string(),
                                 bytes.str());
        }
    }
    std::ofstream out(archive, std::ios::binary);
    out << entries.size() << "\n";
    for (const auto& [path, bytes] : entries) {
        out << path << " " << bytes.size() << "\n";
    }
    for (const auto& [path, bytes] : entries) {
        out << bytes;
    }
}

// Serves the archive's entries, reading each from the archive file when asked,
// and notes which were read.
class ArchiveSource : public ContentSource {
  public:
    explicit ArchiveSource(const fs::path& archive) : path_(archive) {
        std::ifstream in(archive, std::ios::binary);
        size_t count = 0;
        in >> count;
        std::vector<std::pair<std::string, std::uint64_t>> index(count);
        for (auto& [path, size] : index) {
            in >> path >> size;
        }
        in.get();  // the end of the last index line
        std::uint64_t offset = static_cast<std::uint64_t>(in.tellg());
        for (const auto& [path, size] : index) {
            entries_[path] = {offset, size};
            offset += size;
        }
    }

    std::optional<std::string> Read(const std::string& relative, std::uint64_t maxBytes) override {
        auto found = entries_.find(relative);
        if (found == entries_.end() || found->second.second > maxBytes) {
            return std::nullopt;
        }
        read.insert(relative);
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(found->second.first));
        std::string bytes(found->second.second, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    std::optional<std::uint64_t> Size(const std::string& relative) override {
        auto found = entries_.find(relative);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        return found->second.second;
    }
    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> files;
        for (const auto& [path, where] : entries_) {
            if (path.starts_with(folder + "/")) {
                files.push_back(path);
            }
        }
        return files;
    }

    std::set<std::string> read;

  private:
    fs::path path_;
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> entries_;
};

// Runs the app in this process with its standard output in a file.
std::vector<nlohmann::json> RunAppCapturingLines(const std::vector<std::string>& args,
                                                 const fs::path& outputFile) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int file = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    close(file);
    std::vector<const char*> argv = {"tumbleberry"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    RunApp(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::vector<nlohmann::json> lines;
    std::ifstream in(outputFile);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Every content read goes through the one content interface: with the content
// served only from an archive (the content folder named does not exist on
// disk), the game starts, draws and plays a level to a board, as it would from
// a phone package's assets.
TEST(ContentArchiveTest, GameStartsToABoardFromContentServedOnlyFromAnArchive) {
    test::TempDir work;
    const fs::path archive = work.Path() / "content.pack";
    PackFolder(Files::ContentRoot(), archive);
    ArchiveSource source(archive);

    const std::string previousRoot = Files::ContentRoot();
    Files::SetContentRoot((work.Path() / "not-on-disk").string());
    Files::UseContentSource(&source);
    const fs::path script = work.Path() / "play.txt";
    std::ofstream(script) << "start-level 1\nwait 4.5\nchain 0 0 1 0 2 0\nwait 1\ndump\n"
                          << "screenshot " << (work.Path() / "board.png").string() << "\n";
    const auto lines = RunAppCapturingLines(
        {"--offscreen", "--script", script.string(), "--data-dir", (work.Path() / "data").string(),
         "--seed", "1", "--config-url", "https://127.0.0.1:9/"},
        work.Path() / "out.jsonl");
    Files::UseContentSource(nullptr);
    Files::SetContentRoot(previousRoot);

    const nlohmann::json* dump = nullptr;
    for (const auto& line : lines) {
        EXPECT_FALSE(line.contains("error")) << line;
        if (line.contains("log")) {
            const std::string text = line["log"]["text"];
            EXPECT_EQ(text.find("not found"), std::string::npos) << text;
            EXPECT_EQ(text.find("cannot be read"), std::string::npos) << text;
        }
        if (line.contains("dump")) {
            dump = &line["dump"];
        }
    }
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ((*dump)["scene"]["name"], "Game");
    ASSERT_FALSE((*dump)["board"].is_null());
    EXPECT_GT((*dump)["board"]["cells"].size(), 0u);
    EXPECT_TRUE(fs::exists(work.Path() / "board.png"));
    // Each kind of content came out of the archive.
    for (const std::string folder :
         {"config/", "levels/", "ui/", "sprites/", "fonts/", "sounds/"}) {
        bool any = false;
        for (const std::string& path : source.read) {
            any = any || path.starts_with(folder);
        }
        EXPECT_TRUE(any) << "nothing read from " << folder;
    }
}

}  // namespace
}  // namespace tb
