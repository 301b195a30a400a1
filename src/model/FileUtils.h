#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/LevelData.h"
#include "model/ReadProblems.h"

namespace tb {

// Loading level records. A level is the resource "Levels/N" (N in plain
// decimal digits), stored as the file "<levels folder>/N.json". A record that
// is missing or faulty yields nothing, with one error line per fault in the
// log; the game goes on.
class FileUtils {
  public:
    // The record of level levelNum, or nothing.
    static std::optional<LevelData> LoadLevel(int32_t levelNum);
    // The record at a resource path such as "Levels/7", or nothing.
    static std::optional<LevelData> LoadLevel(std::string_view resourcePath);

    // True when a record can be loaded from the resource path: it names a
    // level, its file exists and holds a valid record. Logs nothing.
    static bool FileExists(std::string_view path);

    // "Levels/7" for level 7.
    static std::string LevelResourcePath(int32_t levelNum);
    // The level number a resource path names, or nothing when it is not of the
    // form "Levels/N" with N a positive number without leading zeros.
    static std::optional<int32_t> LevelNumberOf(std::string_view resourcePath);
    // The file that holds level levelNum.
    static std::string LevelFilePath(int32_t levelNum);

    // The folder of level files (for --levels-dir); an empty string restores
    // the default, the shipped content's "levels" folder.
    static void SetLevelsDirectory(std::string directory);
    static std::string LevelsDirectory();

    // Reads and checks one level file that should hold level expectedNumber,
    // logging every fault. A record whose Number differs from expectedNumber
    // is used as level expectedNumber, with a warning: the file's place is
    // what the game asks for, and progress is stored under that number.
    static std::optional<LevelData> LoadLevelFile(const std::string& filePath,
                                                  int32_t expectedNumber);

    // The same without logging; the faults go to problems.
    static std::optional<LevelData> ReadLevelFile(const std::string& filePath,
                                                  int32_t expectedNumber, ReadProblems& problems);
};

}  // namespace tb
