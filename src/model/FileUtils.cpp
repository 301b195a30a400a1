/*
 * Turns a level number or a "Levels/N" resource path into a checked level record read from disk.
 * Both LoadLevel overloads end in LoadLevelFile, which logs the problems that ReadLevelFile
 * gathered. FileExists calls ReadLevelFile itself and drops the problems, so it costs a full read
 * and check, not just a look at the disk. The only shared state is the folder override, consulted
 * whenever a file path is built, so a new folder counts from the next load on.
 */
#include "model/FileUtils.h"

#include <fmt/format.h>

#include <charconv>

#include "model/JsonRecordFile.h"
#include "model/LevelJson.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

constexpr std::string_view LevelsResourcePrefix = "Levels/";

constexpr std::string_view LevelFileKind = "Level file";

// The static inside the function is built on first use, so the override is ready even when another
// file's static initialiser asks for it.
std::string& LevelsDirectoryOverride() {
    static std::string directory;
    return directory;
}

}  // namespace

std::string FileUtils::LevelResourcePath(int32_t levelNum) {
    return fmt::format("{}{}", LevelsResourcePrefix, levelNum);
}

std::optional<int32_t> FileUtils::LevelNumberOf(std::string_view resourcePath) {
    if (!resourcePath.starts_with(LevelsResourcePrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = resourcePath.substr(LevelsResourcePrefix.size());
    // Each level has one accepted spelling: "Levels/7" gives 7, while "Levels/", "Levels/0",
    // "Levels/07" and "Levels/-7" give nothing. The digit test is needed because from_chars would
    // accept a minus sign.
    if (digits.empty() || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // With digits alone left, the range is what can still fail: "Levels/2147483648" is one above
    // the int32_t maximum and gives nothing.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

std::string FileUtils::LevelFilePath(int32_t levelNum) {
    return fmt::format("{}/{}.json", LevelsDirectory(), levelNum);
}

void FileUtils::SetLevelsDirectory(std::string directory) {
    LevelsDirectoryOverride() = std::move(directory);
}

std::string FileUtils::LevelsDirectory() {
    // Resolved on each call: the content root may be set after start-up.
    const std::string& directory = LevelsDirectoryOverride();
    return directory.empty() ? Files::ContentPath("levels") : directory;
}

std::optional<LevelData> FileUtils::LoadLevel(int32_t levelNum) {
    return LoadLevelFile(LevelFilePath(levelNum), levelNum);
}

std::optional<LevelData> FileUtils::LoadLevel(std::string_view resourcePath) {
    const std::optional<int32_t> number = LevelNumberOf(resourcePath);
    if (!number) {
        Log::Error(fmt::format("Level resource \"{}\" is not of the form \"Levels/<number>\"",
                               resourcePath));
        return std::nullopt;
    }
    return LoadLevel(*number);
}

bool FileUtils::FileExists(std::string_view path) {
    const std::optional<int32_t> number = LevelNumberOf(path);
    if (!number) {
        return false;
    }
    ReadProblems problems;
    return ReadLevelFile(LevelFilePath(*number), *number, problems).has_value();
}

std::optional<LevelData> FileUtils::LoadLevelFile(const std::string& filePath,
                                                  int32_t expectedNumber) {
    ReadProblems problems;
    std::optional<LevelData> level = ReadLevelFile(filePath, expectedNumber, problems);
    LogReadProblems(LevelFileKind, filePath, problems);
    return level;
}

std::optional<LevelData> FileUtils::ReadLevelFile(const std::string& filePath,
                                                  int32_t expectedNumber, ReadProblems& problems) {
    const JsonFileOptions options{
        .WhenUnreadable = fmt::format("there is no record for level {}", expectedNumber)};
    std::optional<LevelData> level = ReadJsonRecordFile(filePath, LevelFromJson, problems, options);
    // The warning is built before the assignment because it quotes the number found in the file:
    // 3.json holding "Number" 5 is reported and returned as level 3.
    if (level && level->Number != expectedNumber) {
        problems.Warnings.push_back(
            fmt::format("\"Number\" is {} but the file holds level {}; using {}", level->Number,
                        expectedNumber, expectedNumber));
        level->Number = expectedNumber;
    }
    return level;
}

}  // namespace tb
