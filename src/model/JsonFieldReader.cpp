/*
 * Fetches typed fields from one JSON object. Each getter looks its field up through Field, which
 * reports absence, then checks the type and, for numbers, the range, and writes the output only
 * once all checks have passed. Faults go to the caller's ReadProblems, and reading continues after
 * them. The reader holds references to the JSON object and to the problem list, so both must
 * outlive it.
 */
#include "model/JsonFieldReader.h"

#include <cmath>
#include <limits>

namespace tb {

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string path,
                                 ReadProblems& problems)
    : object_(object), path_(std::move(path)), problems_(problems), isObject_(object.is_object()) {
    // Reported once, here. The getters then fail silently, so a wrong value does not also produce
    // a missing-field error for each name asked for.
    if (!isObject_) {
        Error(fmt::format("{} must be a JSON object, not {}", path_.empty() ? "the record" : path_,
                          object.type_name()));
    }
}

// Keeps the list name and index apart instead of joining them, which saves building a string for
// each entry that has no faults.
JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string_view list, size_t index,
                                 ReadProblems& problems)
    : object_(object),
      list_(list),
      index_(index),
      inList_(true),
      problems_(problems),
      isObject_(object.is_object()) {
    if (!isObject_) {
        Error(fmt::format("{} must be a JSON object, not {}", ObjectPath(), object.type_name()));
    }
}

std::string JsonFieldReader::ObjectPath() const {
    return inList_ ? fmt::format("{}[{}]", list_, index_) : path_;
}

// At the root the bare name is the path, such as "MaxLives"; inside an entry it becomes
// "Tiles[3].SlotType".
std::string JsonFieldReader::FieldPath(std::string_view name) const {
    const std::string object = ObjectPath();
    return object.empty() ? std::string(name) : fmt::format("{}.{}", object, name);
}

// The pointer refers into the caller's JSON and must not be used after that value changes or goes
// away. A field holding JSON null counts as present and is left to the getter's type check.
const nlohmann::json* JsonFieldReader::Field(std::string_view name) {
    if (!isObject_) {
        return nullptr;
    }
    auto found = object_.find(name);
    if (found == object_.end()) {
        Error(fmt::format("missing field \"{}\"", FieldPath(name)));
        return nullptr;
    }
    return &*found;
}

std::optional<int32_t> JsonFieldReader::IntIfFits(const nlohmann::json& value) {
    constexpr auto min = std::numeric_limits<int32_t>::min();
    constexpr auto max = std::numeric_limits<int32_t>::max();
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would turn into -1 and seem to fit.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        return number <= uint64_t{max} ? std::optional<int32_t>(static_cast<int32_t>(number))
                                       : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        return number >= min && number <= max ? std::optional<int32_t>(static_cast<int32_t>(number))
                                              : std::nullopt;
    }
    // Anything not stored as an integer ends here, including 5.0, which the library holds as a
    // floating-point number.
    return std::nullopt;
}

bool JsonFieldReader::ReadInt(const nlohmann::json& value, const std::string& path, int32_t& out,
                              ReadProblems& problems) {
    if (const std::optional<int32_t> number = IntIfFits(value)) {
        out = *number;
        return true;
    }
    // True for signed and unsigned integers alike, so whatever gets past this block is an integer
    // that is too large or too small, such as 3000000000.
    if (!value.is_number_integer()) {
        problems.Errors.push_back(
            fmt::format("\"{}\" must be an integer, not {}", path,
                        value.is_number() ? "a fraction" : value.type_name()));
        return false;
    }
    problems.Errors.push_back(
        fmt::format("\"{}\" is {}, which does not fit a 32-bit integer", path, value.dump()));
    return false;
}

bool JsonFieldReader::Int(std::string_view name, int32_t& out) {
    const nlohmann::json* value = Field(name);
    if (!value) {
        return false;
    }
    // Tried before ReadInt so that the path string is built only for a value that fails.
    if (const std::optional<int32_t> number = IntIfFits(*value)) {
        out = *number;
        return true;
    }
    return ReadInt(*value, FieldPath(name), out, problems_);
}

bool JsonFieldReader::Bool(std::string_view name, bool& out) {
    const nlohmann::json* value = Field(name);
    if (!value) {
        return false;
    }
    // The numbers 0 and 1 are not taken as booleans.
    if (!value->is_boolean()) {
        Error(fmt::format("\"{}\" must be true or false, not {}", FieldPath(name),
                          value->type_name()));
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool JsonFieldReader::Float(std::string_view name, float& out) {
    const nlohmann::json* value = Field(name);
    if (!value) {
        return false;
    }
    // Integers pass too, so a zoom may be written as 1 or 1.0.
    if (!value->is_number()) {
        Error(fmt::format("\"{}\" must be a number, not {}", FieldPath(name), value->type_name()));
        return false;
    }
    const double number = value->get<double>();
    // Checked as a double before narrowing, since converting a value beyond the float range is
    // undefined. For example, 1e39 is a finite double but exceeds the largest float, about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Error(fmt::format("\"{}\" is {}, which is not a usable number", FieldPath(name),
                          value->dump()));
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonFieldReader::String(std::string_view name, std::string& out) {
    const nlohmann::json* value = Field(name);
    if (!value) {
        return false;
    }
    if (!value->is_string()) {
        Error(fmt::format("\"{}\" must be a string, not {}", FieldPath(name), value->type_name()));
        return false;
    }
    out = value->get<std::string>();
    return true;
}

const nlohmann::json* JsonFieldReader::Array(std::string_view name) {
    const nlohmann::json* value = Field(name);
    if (!value) {
        return nullptr;
    }
    // An empty list passes; callers that need entries must check the size themselves.
    if (!value->is_array()) {
        Error(fmt::format("\"{}\" must be a list, not {}", FieldPath(name), value->type_name()));
        return nullptr;
    }
    return value;
}

std::string JsonLibraryErrorText(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    // The library's texts start like "[json.exception.parse_error.101] parse error at ...".
    // Everything through the first "] " is cut, and a text without that prefix is returned whole.
    if (text.starts_with("[json.exception.")) {
        if (const size_t end = text.find("] "); end != std::string_view::npos) {
            text.remove_prefix(end + 2);
        }
    }
    // The view points into the exception's own buffer, so the text is copied before the caller
    // lets the exception go.
    return std::string(text);
}

}  // namespace tb
