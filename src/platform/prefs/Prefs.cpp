/*
 * Forwards the game's static settings calls to one process-wide store, reached through an atomic
 * pointer that Use sets and Forget clears. Reads first pass their key to the observer, if one is
 * set, whether or not the key exists.
 */
#include "Prefs.h"

#include "PrefsStore.h"

namespace tb {

std::atomic<PrefsStore*> Prefs::installed_{nullptr};

void Prefs::Use(PrefsStore* store) {
    installed_.store(store);
}

void Prefs::Forget(PrefsStore* store) {
    // Clears the pointer only if it still names this store, so destroying an old store leaves a
    // newer one installed.
    installed_.compare_exchange_strong(store, nullptr);
}

PrefsStore& Prefs::Store() {
    if (PrefsStore* store = installed_.load()) {
        return *store;
    }
    // Built on first need and never opened here, so it has no file behind it.
    static PrefsStore builtIn;
    return builtIn;
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    if (readObserver_) {
        readObserver_(key);
    }
    return Store().GetInt(key, defaultValue);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (readObserver_) {
        readObserver_(key);
    }
    return Store().GetString(key, defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    if (readObserver_) {
        readObserver_(key);
    }
    return Store().HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

std::vector<PrefEntry> Prefs::All() {
    return Store().All();
}

}  // namespace tb
