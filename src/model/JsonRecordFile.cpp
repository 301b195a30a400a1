#include "model/JsonRecordFile.h"

#include <algorithm>
#include <vector>

#include "platform/files/JsonText.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

// A file with thousands of faults would flood the log; the first ones are
// enough to fix it.
constexpr size_t MaxLoggedErrorsPerRecord = 20;

// Follows the parser through the document so that an error can name the
// field it stopped in ("Tiles[3].SlotType").
class ParsePosition {
  public:
    void Enter(bool isArray) { frames_.push_back({isArray, 0, {}}); }
    void Leave() {
        if (!frames_.empty()) {
            frames_.pop_back();
        }
        // A closed container is itself one finished value of whatever encloses it, so the parent's
        // index moves on. This must follow the pop, or the closed array's own index would advance
        // instead.
        ValueDone();
    }
    void Key(std::string key) {
        if (!frames_.empty()) {
            frames_.back().Key = std::move(key);
        }
    }
    // Only arrays count. An object keeps its last key until the next one arrives, so a fault just
    // after a member's value is reported under that member.
    void ValueDone() {
        if (!frames_.empty() && frames_.back().IsArray) {
            ++frames_.back().Index;
        }
    }

    // "" at the top level.
    std::string Path() const {
        // Joined from the outermost frame inwards: an object at key "Tiles", an array at index 3
        // and an object at key "SlotType" give "Tiles", "[3]" and ".SlotType". An object that has
        // not met a key yet adds nothing.
        std::string path;
        for (const Frame& frame : frames_) {
            if (frame.IsArray) {
                path += fmt::format("[{}]", frame.Index);
            } else if (!frame.Key.empty()) {
                path += path.empty() ? frame.Key : "." + frame.Key;
            }
        }
        return path;
    }

  private:
    // Index is used for arrays and Key for objects; the other one keeps its initial value.
    struct Frame {
        bool IsArray;
        size_t Index;
        std::string Key;
    };
    std::vector<Frame> frames_;
};

// True when the text opens more than maxDepth arrays and objects inside one
// another (brackets in strings do not count). Exact for valid JSON; for text
// that is not, the parse that follows fails either way.
bool NestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, ReadProblems& problems) {
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        problems.Errors.push_back(fmt::format(
            "not valid JSON (a NUL byte at byte {}; a record is text without NUL bytes)", nul));
        return std::nullopt;
    }
    // A sound document within the nesting limit parses at full speed, without
    // following where the parser is; only a fault is parsed again, followed,
    // so that its error can name the field it stopped in.
    if (!NestsDeeperThan(text, MaxJsonDepth)) {
        try {
            return nlohmann::json::parse(text.begin(), text.end());
        } catch (const nlohmann::json::exception&) {
            // Reported by the followed parse below.
        }
    }
    ParsePosition position;
    const auto follow = [&position](int, nlohmann::json::parse_event_t event,
                                    nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                position.Enter(false);
                break;
            case Event::array_start:
                position.Enter(true);
                break;
            case Event::object_end:
            case Event::array_end:
                position.Leave();
                break;
            case Event::key:
                position.Key(parsed.is_string() ? parsed.get<std::string>() : std::string());
                break;
            case Event::value:
                position.ValueDone();
                break;
        }
    };
    try {
        return ParseJsonWithDepthLimit(text, MaxJsonDepth, follow);
    } catch (const JsonTooDeep& error) {
        const std::string path = position.Path();
        problems.Errors.push_back(
            path.empty() ? fmt::format("not valid JSON ({})", error.what())
                         : fmt::format("not valid JSON in \"{}\" ({})", path, error.what()));
        return std::nullopt;
    } catch (const nlohmann::json::exception& error) {
        const std::string path = position.Path();
        problems.Errors.push_back(
            path.empty()
                ? fmt::format("not valid JSON ({})", JsonLibraryErrorText(error))
                : fmt::format("not valid JSON in \"{}\" ({})", path, JsonLibraryErrorText(error)));
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, ReadProblems& problems,
                                           const JsonFileOptions& options) {
    std::string why;
    const std::optional<std::string> text = Files::ReadText(path, &why, options.MaxBytes);
    if (!text) {
        problems.Errors.push_back(
            options.WhenUnreadable.empty()
                ? fmt::format("cannot be read ({})", why)
                : fmt::format("cannot be read; {} ({})", options.WhenUnreadable, why));
        return std::nullopt;
    }
    return ParseJsonText(*text, problems);
}

void LogReadProblems(std::string_view kind, std::string_view source, const ReadProblems& problems) {
    for (const std::string& warning : problems.Warnings) {
        Log::Warning(fmt::format("{} \"{}\": {}", kind, source, warning));
    }
    const size_t shown = std::min(problems.Errors.size(), MaxLoggedErrorsPerRecord);
    for (size_t i = 0; i < shown; ++i) {
        Log::Error(fmt::format("{} \"{}\": {}", kind, source, problems.Errors[i]));
    }
    // With 23 errors, 20 are logged and this line reports the other 3. Warnings are not capped.
    if (problems.Errors.size() > shown) {
        Log::Error(fmt::format("{} \"{}\": {} more faults not shown", kind, source,
                               problems.Errors.size() - shown));
    }
}

}  // namespace tb
