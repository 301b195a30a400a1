/*
 * Looks up the player's texts by key in one JSON table per language. A single State holds the
 * language order, the folder and the tables read so far. UseLanguages and SetFolder store a choice
 * and clear the loaded flag; the next lookup goes through Find into Load, which then reads the
 * tables again. No lock guards this state, so calls from several threads must not overlap.
 */
#include "platform/strings/Strings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {

namespace {

// The transparent comparator lets Find search with a string_view without building a string for
// each lookup.
struct Table {
    std::string language;
    std::map<std::string, std::string, std::less<>> texts;
};

struct State {
    std::vector<std::string> languages{std::string(Strings::kFallbackLanguage)};
    std::string folder;
    bool loaded = false;
    // Best language first; only languages whose file could be read.
    std::vector<Table> tables;
    // Shared by Get and BadPattern, so a key is logged once for either reason. New languages or a
    // new folder leave it as it is; Reset empties it.
    std::set<std::string, std::less<>> warned;
    // Missing keys are shown as themselves; kept here so a reference stays valid.
    std::set<std::string, std::less<>> shownKeys;
};

State& Current() {
    static State state;
    return state;
}

std::string TablePath(const State& state, const std::string& language) {
    const std::string file = language + ".json";
    return state.folder.empty() ? Files::ContentPath("strings/" + file) : state.folder + "/" + file;
}

// A missing file is an error for English but passes silently for another language, since a device
// may prefer one the game has no texts for.
std::optional<Table> ReadTable(const State& state, const std::string& language) {
    const std::string path = TablePath(state, language);
    if (!Files::Exists(path)) {
        if (language == Strings::kFallbackLanguage) {
            Log::Error(fmt::format("Strings: the English table {} is missing", path));
        }
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::string> bytes = Files::ReadText(path, &error);
    if (!bytes) {
        Log::Error(fmt::format("Strings: {} cannot be read: {}", path, error));
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so fails the check below.
    const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (!json.is_object()) {
        Log::Error(fmt::format("Strings: {} is not a JSON object of texts; it is not used", path));
        return std::nullopt;
    }
    Table table{language, {}};
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            table.texts.emplace(key, value.get<std::string>());
        } else {
            Log::Warning(fmt::format("Strings: {} in {} is not a text; it is left out", key, path));
        }
    }
    return table;
}

void Load(State& state) {
    if (state.loaded) {
        return;
    }
    // Set before reading, so a table that fails to load is not tried and logged again on every
    // lookup.
    state.loaded = true;
    state.tables.clear();
    for (const std::string& language : state.languages) {
        if (std::optional<Table> table = ReadTable(state, language)) {
            state.tables.push_back(std::move(*table));
        }
    }
}

// The pointer leads into a loaded table and stays valid until Load next rebuilds the tables.
const std::string* Find(State& state, std::string_view key) {
    Load(state);
    for (const Table& table : state.tables) {
        if (auto it = table.texts.find(key); it != table.texts.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

}  // namespace

// The reference must not be kept across UseLanguages, SetFolder or Reset: the next load destroys
// the table texts it may point to.
const std::string& Strings::Get(std::string_view key) {
    State& state = Current();
    if (const std::string* text = Find(state, key)) {
        return *text;
    }
    if (state.warned.insert(std::string(key)).second) {
        Log::Warning(fmt::format("Strings: no text for the key \"{}\"; the key is shown", key));
    }
    // Set nodes do not move, so the returned key outlives the caller's view and later inserts.
    return *state.shownKeys.insert(std::string(key)).first;
}

bool Strings::Has(std::string_view key) {
    return Find(Current(), key) != nullptr;
}

void Strings::BadPattern(std::string_view key, std::string_view why) {
    State& state = Current();
    if (state.warned.insert(std::string(key)).second) {
        Log::Warning(fmt::format("Strings: the text of \"{}\" cannot be filled in: {}", key, why));
    }
}

// Drops empty and repeated codes, keeping the first of each: {"de", "", "de"} becomes {"de",
// "en"}. English that is already listed keeps its place, so {"en", "de"} tries English first.
void Strings::UseLanguages(std::vector<std::string> languages) {
    State& state = Current();
    std::vector<std::string> order;
    for (std::string& language : languages) {
        if (!language.empty() && std::find(order.begin(), order.end(), language) == order.end()) {
            order.push_back(std::move(language));
        }
    }
    if (std::find(order.begin(), order.end(), kFallbackLanguage) == order.end()) {
        order.emplace_back(kFallbackLanguage);
    }
    state.languages = std::move(order);
    // The old tables stay in memory until the next lookup, when Load clears them.
    state.loaded = false;
}

std::string Strings::Language() {
    State& state = Current();
    Load(state);
    return state.tables.empty() ? std::string(kFallbackLanguage) : state.tables.front().language;
}

void Strings::SetFolder(std::string folder) {
    State& state = Current();
    state.folder = std::move(folder);
    state.loaded = false;
}

// A fresh State also empties shownKeys, which ends the references Get returned for missing keys.
void Strings::Reset() {
    State& state = Current();
    state = State{};
}

std::vector<std::string> Strings::PreferredLanguages() {
    std::vector<std::string> languages;
    // SDL returns one allocated array that ends with an entry whose language is null; the caller
    // frees it.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* locale = locales; locale->language; ++locale) {
            std::string code(locale->language);
            std::transform(code.begin(), code.end(), code.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Only plain language codes make file names ("de", "pt").
            const bool plain =
                code.size() >= 2 && code.size() <= 3 &&
                std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
            // Regions are ignored, so de_AT and de_DE both give "de", which is listed once.
            if (plain && std::find(languages.begin(), languages.end(), code) == languages.end()) {
                languages.push_back(code);
            }
        }
        SDL_free(locales);
    }
    if (languages.empty()) {
        languages.emplace_back(kFallbackLanguage);
    }
    return languages;
}

}  // namespace tb
