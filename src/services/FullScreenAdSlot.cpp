/*
 * Takes one ad through load, wait, show and close with two shared pointers, ad_ for the waiting ad
 * and onScreen_ for the watched one. Show points both at the same ad; a later Load may replace ad_
 * while onScreen_ keeps the old one until Closed. The destroying methods compare the two, so an ad
 * held twice is destroyed once.
 */
#include "services/FullScreenAdSlot.h"

#include <cctype>
#include <optional>
#include <utility>

namespace tb::AdPackage {
namespace {

// "App open ad" -> "app open ad", for lines where the name is not first.
std::string InSentence(std::string name) {
    if (!name.empty()) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    return name;
}

}  // namespace

FullScreenAdSlot::FullScreenAdSlot(AdFormat format, std::string name, std::string nullLoadText)
    : format_(format), name_(std::move(name)), nullLoadText_(std::move(nullLoadText)) {}

FullScreenAdSlot::~FullScreenAdSlot() = default;

void FullScreenAdSlot::Load(const std::string& adUnitId, std::weak_ptr<bool> alive,
                            std::function<void(FullScreenAd&)> onLoaded) {
    if (ad_) {
        DestroyWaiting();
    }
    Log::Info("Loading " + InSentence(name_) + ".");
    // The callback keeps the number of its own load. If load 1 finishes after load 2 has started,
    // 1 no longer equals loadGeneration_ and its ad is dropped.
    const int generation = ++loadGeneration_;
    Ads::Current().Load(
        format_, adUnitId,
        [this, alive = std::move(alive), generation, onLoaded = std::move(onLoaded)](
            std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error) {
            // This comes before any use of a member, because the slot goes with its owner and
            // `this` would then dangle.
            if (alive.expired()) {
                return;
            }
            if (generation != loadGeneration_) {
                if (ad) {
                    ad->Destroy();  // a later load took its place
                }
                return;
            }
            if (error) {
                Log::Error(name_ + " failed to load an ad with error : " + *error);
                return;
            }
            if (!ad) {
                Log::Error(nullLoadText_);
                return;
            }
            Log::Info(name_ + " loaded with response : " + ad->ResponseInfo());
            ad_ = ad;
            onLoaded(*ad);
        });
}

void FullScreenAdSlot::Show(std::function<void(double amount, const std::string& type)> onReward) {
    if (!ad_) {
        return;
    }
    Log::Info("Showing " + InSentence(name_) + ".");
    onScreen_ = ad_;
    ad_->Show(std::move(onReward));
}

void FullScreenAdSlot::Closed() {
    // If no load came in between, ad_ is still the closed ad; it stays there until the next Load
    // destroys it.
    if (onScreen_ && onScreen_ != ad_) {
        onScreen_->Destroy();
    }
    onScreen_.reset();
}

void FullScreenAdSlot::DestroyWaiting() {
    Log::Info("Destroying " + InSentence(name_) + ".");
    if (ad_) {
        // A watched ad only loses this reference; Closed later finds it different from ad_ and
        // destroys it.
        if (ad_ != onScreen_) {
            ad_->Destroy();
        }
        ad_.reset();
    }
}

void FullScreenAdSlot::DestroyAll() {
    if (onScreen_ == ad_) {
        onScreen_.reset();  // one ad, destroyed once below
    }
    for (auto* ad : {&ad_, &onScreen_}) {
        if (*ad) {
            (*ad)->Destroy();
            ad->reset();
        }
    }
}

}  // namespace tb::AdPackage
