#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "model/Enums.h"
#include "model/ReadProblems.h"

namespace tb {

// Reads the fields of one JSON object into a record, checking that each is
// present and of the right type. A field that cannot be read leaves the output
// untouched and adds an error that names it by its path ("Tiles[3].SlotType"),
// so one pass reports every fault of a record. Paths are spelled only for
// errors: a level reads thousands of fields.
class JsonFieldReader {
  public:
    // path is the object's own path ("" for the root, "Goals[1]" for an entry).
    JsonFieldReader(const nlohmann::json& object, std::string path, ReadProblems& problems);
    // An entry of a list: its path is list[index] ("Tiles[3]"); list must
    // outlive the reader.
    JsonFieldReader(const nlohmann::json& object, std::string_view list, size_t index,
                    ReadProblems& problems);

    // False (with an error) when the value is not a JSON object; the other
    // readers then do nothing.
    bool IsObject() const { return isObject_; }

    // Each returns true when the field was read into out.
    bool Int(std::string_view name, int32_t& out);
    bool Bool(std::string_view name, bool& out);
    bool Float(std::string_view name, float& out);
    bool String(std::string_view name, std::string& out);

    template <typename E>
    bool Enum(std::string_view name, E& out) {
        int32_t number = 0;
        if (!Int(name, number)) {
            return false;
        }
        if (auto value = EnumFromInt<E>(number)) {
            out = *value;
            return true;
        }
        return ReadEnumValue(FieldPath(name), number, out, problems_);
    }

    // The array under name, or nullptr (with an error) when it is missing or
    // not an array.
    const nlohmann::json* Array(std::string_view name);

    std::string FieldPath(std::string_view name) const;
    void Error(std::string text) { problems_.Errors.push_back(std::move(text)); }

    // Checks an enumeration number already read; path names the value.
    template <typename E>
    static bool ReadEnumValue(const std::string& path, int64_t number, E& out,
                              ReadProblems& problems) {
        if (auto value = EnumFromInt<E>(number)) {
            out = *value;
            return true;
        }
        problems.Errors.push_back(fmt::format("\"{}\": {} is not a {} value (0..{})", path, number,
                                              EnumInfo<E>::TypeName, EnumCount<E>() - 1));
        return false;
    }

    // Reads an integer that must fit 32 bits; path names the value.
    static bool ReadInt(const nlohmann::json& value, const std::string& path, int32_t& out,
                        ReadProblems& problems);
    // The value when it is an integer that fits 32 bits, without a word.
    static std::optional<int32_t> IntIfFits(const nlohmann::json& value);

  private:
    const nlohmann::json* Field(std::string_view name);
    std::string ObjectPath() const;

    const nlohmann::json& object_;
    std::string path_;
    // For a list entry: the list's name and the entry's index (path_ unused).
    std::string_view list_;
    size_t index_ = 0;
    bool inList_ = false;
    ReadProblems& problems_;
    bool isObject_;
};

// The JSON library's error without its code prefix: "parse error at line 5,
// column 1: syntax error …", "number overflow parsing '1e400'".
std::string JsonLibraryErrorText(const nlohmann::json::exception& error);

}  // namespace tb
