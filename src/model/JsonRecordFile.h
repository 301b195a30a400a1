#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "model/JsonFieldReader.h"
#include "model/ReadProblems.h"
#include "platform/files/Files.h"

namespace tb {

// The one road for every JSON record the game reads (level records, the game
// configuration, settings that come as JSON text): read the file (a regular
// file within the size cap) -> parse -> check the fields with the record's own
// reader (JsonFieldReader) -> log. Every fault, the JSON library's own errors
// included (a number too large for a double, a type error), becomes a line in
// ReadProblems naming the field where it is known; nothing is thrown, so a
// broken record never ends the game.
//
// A record reader has the form
//   std::optional<Record> (const nlohmann::json& json, ReadProblems& problems)
// and returns nothing when it found an error.

// Parses a JSON text. A NUL byte anywhere is an error: the parser would stop
// at it and silently ignore the rest.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, ReadProblems& problems);

// How a file is read.
struct JsonFileOptions {
    std::uint64_t MaxBytes = Files::MaxTextBytes;
    // Added to the error of a file that cannot be read ("there is no record
    // for level 8"), to say what that means for the game.
    std::string WhenUnreadable;
};

// Reads and parses a file.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, ReadProblems& problems,
                                           const JsonFileOptions& options = {});

// Runs a record reader, turning anything the JSON library throws into an error.
template <typename Reader>
auto ReadJsonRecord(const nlohmann::json& json, Reader&& read, ReadProblems& problems)
    -> decltype(read(json, problems)) {
    try {
        return read(json, problems);
    } catch (const nlohmann::json::exception& error) {
        problems.Errors.push_back(fmt::format("cannot be read ({})", JsonLibraryErrorText(error)));
        return std::nullopt;
    }
}

// Text -> record.
template <typename Reader>
auto ReadJsonRecordText(std::string_view text, Reader&& read, ReadProblems& problems)
    -> decltype(read(std::declval<const nlohmann::json&>(), problems)) {
    const std::optional<nlohmann::json> json = ParseJsonText(text, problems);
    if (!json) {
        return std::nullopt;
    }
    return ReadJsonRecord(*json, read, problems);
}

// File -> record.
template <typename Reader>
auto ReadJsonRecordFile(const std::string& path, Reader&& read, ReadProblems& problems,
                        const JsonFileOptions& options = {})
    -> decltype(read(std::declval<const nlohmann::json&>(), problems)) {
    const std::optional<nlohmann::json> json = ReadJsonFile(path, problems, options);
    if (!json) {
        return std::nullopt;
    }
    return ReadJsonRecord(*json, read, problems);
}

// Logs every warning and the first errors as "<kind> \"<source>\": <fault>",
// for example: Level file "content/levels/7.json": "Tiles[3].SlotType" ...
void LogReadProblems(std::string_view kind, std::string_view source, const ReadProblems& problems);

// File -> record, logged.
template <typename Reader>
auto LoadJsonRecordFile(std::string_view kind, const std::string& path, Reader&& read,
                        const JsonFileOptions& options = {})
    -> decltype(read(std::declval<const nlohmann::json&>(), std::declval<ReadProblems&>())) {
    ReadProblems problems;
    auto record = ReadJsonRecordFile(path, read, problems, options);
    LogReadProblems(kind, path, problems);
    return record;
}

}  // namespace tb
