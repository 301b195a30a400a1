#pragma once

#include <memory>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace tb::test {

// A settings store in memory, installed while it lives and empty at the
// start: every test gets one (TestEnvironment.cpp), so no test sees another's
// settings and no fixture deletes keys by hand. A test may make its own to
// start again from nothing.
class FreshPrefs {
  public:
    FreshPrefs() : store_(std::make_unique<PrefsStore>()) { Prefs::Use(store_.get()); }
    ~FreshPrefs() { Prefs::Use(nullptr); }
    FreshPrefs(const FreshPrefs&) = delete;
    FreshPrefs& operator=(const FreshPrefs&) = delete;

    PrefsStore& Store() { return *store_; }

  private:
    std::unique_ptr<PrefsStore> store_;
};

}  // namespace tb::test
