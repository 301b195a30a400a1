/*
 * Plays the part of an ads provider with timers and UI objects in place of a network. Load and
 * LoadAd queue their results through Post, and a successful load yields an ad or marks the banner
 * as loaded. Showing a full-screen ad builds an overlay whose countdown grants the reward and
 * reveals the close button; the banner keeps a strip that is switched on and off along with the
 * bottom screen inset. The provider owns the shared State, while ads, banners and queued calls
 * hold it weakly, so work still queued when the provider goes is dropped.
 */
#include "platform/ads/SimulatedAds.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/ScreenInsets.h"
#include "platform/routines/Scheduler.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

class SimulatedFullScreenAd;
class SimulatedBanner;

// What the provider and its ads share. The ad in showing is held strongly, but ads point back
// weakly, so the two form no ownership cycle. The banner is held weakly because its lifetime
// belongs to the game.
struct SimulatedAds::State {
    bool fill = true;
    Record record;
    int nextAd = 1;
    std::shared_ptr<SimulatedFullScreenAd> showing;  // the ad on screen
    GameObject* overlay = nullptr;
    std::weak_ptr<SimulatedBanner> banner;  // the live banner view
};

namespace {

constexpr Color kInk{0.24f, 0.12f, 0.40f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Above kBannerOrder, so a full-screen ad also covers the banner strip.
constexpr int kOverlayOrder = 10000;
constexpr int kBannerOrder = 9000;

// Runs fn on the main loop, in this frame's delayed calls or the next; never
// when the provider has gone.
void Post(const std::weak_ptr<SimulatedAds::State>& state, float delay, std::function<void()> fn) {
    // The state must be captured weakly: a strong capture would keep it alive from inside the
    // queue, and expired() could not turn true while the call waits.
    Scheduler::Current().Invoke(nullptr, "ads provider", delay, [state, fn = std::move(fn)] {
        if (!state.expired()) {
            fn();
        }
    });
}

void Fire(const std::function<void()>& handler) {
    if (handler) {
        handler();
    }
}

GameObject& UiChild(const std::string& name, Transform& parent, RectTransform rect) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>(rect);
    return object;
}

Text& Label(const std::string& name, Transform& parent, RectTransform rect, std::string text,
            float size, Color colour) {
    return UiChild(name, parent, rect).AddComponent<Text>(std::move(text), size, colour);
}

// Clears the provider's pointers when its objects go (a scene engine reset,
// or the provider's own destroy).
class ProviderObject : public Behaviour {
  public:
    std::function<void()> onGone;
    std::function<void(float)> onUpdate;
    void Update() override {
        if (onUpdate) {
            // Unscaled time lets an ad's countdown run on while the game's time scale is zero.
            onUpdate(GameTime::unscaledDeltaTime());
        }
    }
    void OnDestroy() override {
        if (onGone) {
            onGone();
        }
    }
};

}  // namespace

class SimulatedFullScreenAd : public FullScreenAd,
                              public std::enable_shared_from_this<SimulatedFullScreenAd> {
  public:
    // An ad moves from Ready to Showing to Used, and Destroy ends it from any of these. Nothing
    // leads back to Ready, so an ad is shown at most once and the game has to load another.
    enum class Status { Ready, Showing, Used, Destroyed };

    SimulatedFullScreenAd(AdFormat format, int number, std::weak_ptr<SimulatedAds::State> state)
        : format_(format), number_(number), state_(std::move(state)) {}

    AdFormat Format() const override { return format_; }
    bool CanShowAd() const override { return status_ == Status::Ready; }
    std::string ResponseInfo() const override {
        return fmt::format("simulated {} ad #{}", AdFormatName(format_), number_);
    }

    // Refusals and events are posted rather than called from here, so the game's handlers do not
    // run inside its own call to Show. If the provider has gone, nothing happens and no handler is
    // told.
    void Show(std::function<void(double, const std::string&)> onReward) override {
        auto state = state_.lock();
        if (!state) {
            return;
        }
        std::string failure;
        if (status_ != Status::Ready) {
            failure = "the ad was already shown or destroyed";
        } else if (state->showing) {
            // This refusal leaves the status at Ready, so the same ad can be shown once the other
            // one has closed.
            failure = "another full-screen ad is on screen";
        }
        auto self = shared_from_this();
        if (!failure.empty()) {
            // Capturing self keeps the ad alive until the call runs. The handler is looked up at
            // that moment, so one set just after Show is still called.
            Post(state_, 0, [self, failure] {
                if (self->OnAdFullScreenContentFailed) {
                    self->OnAdFullScreenContentFailed(failure);
                }
            });
            return;
        }
        status_ = Status::Showing;
        onReward_ = std::move(onReward);
        state->showing = self;
        ++state->record.shows[static_cast<int>(format_)];
        BuildOverlay(*state);
        // The game hears opened, then impression, then paid, all from one queued call.
        Post(state_, 0, [self] {
            Fire(self->OnAdFullScreenContentOpened);
            Fire(self->OnAdImpressionRecorded);
            if (self->OnAdPaid) {
                self->OnAdPaid(1200, "USD");
            }
        });
    }

    // An ad on screen goes through Close first, so its overlay is removed and the closed event is
    // queued before the status becomes Destroyed.
    void Destroy() override {
        if (status_ == Status::Showing) {
            Close();
        }
        status_ = Status::Destroyed;
    }

    // Takes the overlay away and tells the game.
    void Close() {
        auto state = state_.lock();
        if (!state || status_ != Status::Showing) {
            return;
        }
        // Leaving Showing first makes a repeated Close return at the check above, so the closed
        // event is posted once.
        status_ = Status::Used;
        if (state->overlay) {
            GameObject* overlay = std::exchange(state->overlay, nullptr);
            // With the pointer already cleared here, onGone is left to cases where something else
            // destroys the overlay.
            overlay->GetComponent<ProviderObject>()->onGone = nullptr;
            GameObject::Destroy(*overlay);
        }
        state->showing.reset();
        auto self = shared_from_this();
        Post(state_, 0, [self] { Fire(self->OnAdFullScreenContentClosed); });
    }

    // Called both by the countdown and by GrantReward. The result says whether a rewarded ad is on
    // screen, not whether this call paid: if the countdown has already granted, a later call still
    // returns true but gives no second reward.
    bool Grant() {
        if (format_ != AdFormat::Rewarded || status_ != Status::Showing) {
            return false;
        }
        if (!granted_) {
            // Set before the handler runs, so a handler that leads back here cannot be paid twice.
            granted_ = true;
            if (onReward_) {
                onReward_(1, "reward");
            }
        }
        return true;
    }

  private:
    void BuildOverlay(SimulatedAds::State& state) {
        GameObject& root = GameObject::Create("AdOverlay");
        root.SetPersistent(true);
        root.AddComponent<Canvas>(kOverlayOrder).keepsClearOfBottomInset = false;
        root.AddComponent<RectTransform>(RectTransform::Stretch());
        Transform& t = root.transform();
        UiChild("AdBackdrop", t, RectTransform::Stretch())
            .AddComponent<Image>(Image::Plain({0.07f, 0.03f, 0.14f, 1}));
        UiChild("AdCard", t, RectTransform::Stretch()).AddComponent<Image>(Image("ad_card"));
        // Runs while the backdrop and the card are the only images; the close button's images come
        // later and set their own pointer handling.
        for (Image* image : root.GetComponentsInChildren<Image>()) {
            image->raycastTarget = true;  // nothing behind the ad takes the pointer
        }
        const bool rewarded = format_ == AdFormat::Rewarded;
        Label("AdHeadline", t, RectTransform({0, 0}, {800, 90}, {540, 1160}), "Berry Garden Saga",
              64, kInk)
            .outline = false;
        Label("AdBody", t, RectTransform({0, 0}, {760, 150}, {540, 1287}),
              rewarded ? "Watch to the end to earn your reward!"
                       : "Grow juicy berries in hundreds of sweet levels!",
              42, {0.40f, 0.28f, 0.58f, 1});
        Text& cta = Label("AdInstall", t, RectTransform({0, 0}, {560, 150}, {540, 1540}),
                          "PLAY FREE", 70, kWhite);
        cta.outline = true;
        cta.outlineColor = {0.07f, 0.29f, 0.08f, 1};
        Label("AdBadge", t, RectTransform({0, 0}, {90, 50}, {125, 1725}), "Ad", 34,
              {0.54f, 0.27f, 0, 1});
        Text& countdown =
            Label("AdCountdown", t, RectTransform({0, 0}, {420, 80}, {760, 240}), "", 46, kWhite);
        countdown.alignment = Text::Align::Right;
        countdown.outline = true;
        GameObject& close =
            UiChild("AdCloseButton", t, RectTransform({0, 0}, {140, 140}, {960, 150}));
        close.AddComponent<Image>(Image("button_round"));
        // The icon lies over the button, so it must let the pointer through to the button's own
        // image.
        UiChild("AdCloseIcon", close.transform(), RectTransform({0.5f, 0.5f}, {90, 90}, {0, -4}))
            .AddComponent<Image>(Image("icon_close"))
            .raycastTarget = false;
        std::weak_ptr<SimulatedFullScreenAd> weak = weak_from_this();
        close.AddComponent<Button>().onClick.AddListener([weak] {
            // The lock also holds the ad for the whole of Close, which drops the provider's
            // reference to it.
            if (auto ad = weak.lock()) {
                ad->Close();
            }
        });
        // Besides hiding the button, the inactive state tells tick that the countdown is still
        // running.
        close.SetActive(false);

        auto& behaviour = root.AddComponent<ProviderObject>();
        float remaining = SimulatedAds::CountdownSeconds(format_);
        GameObject* closeButton = &close;
        Text* countdownText = &countdown;
        // Each copy of this mutable lambda carries its own remaining time. Rounding up keeps a
        // number on screen for its full second: an interstitial starts at 3 and reads "Close in
        // 3", still does at 2.6, and turns to "Close in 2" at exactly 2.0. At zero or below the
        // button appears, and later ticks return early.
        auto tick = [weak, remaining, closeButton, countdownText, rewarded](float delta) mutable {
            auto ad = weak.lock();
            if (!ad || closeButton->activeSelf()) {
                return;
            }
            remaining -= delta;
            if (remaining <= 0) {
                countdownText->text = rewarded ? "Reward earned" : "";
                closeButton->SetActive(true);
                // Comes last because it runs the game's reward handler at once, and that handler
                // may close the ad. For other formats Grant just returns false.
                ad->Grant();
                return;
            }
            countdownText->text = fmt::format("{} in {}", rewarded ? "Reward" : "Close",
                                              static_cast<int>(std::ceil(remaining)));
        };
        // Fills in the text before the first frame. A delta of 0 leaves the time untouched, so the
        // copy stored next starts with the full countdown.
        tick(0);
        behaviour.onUpdate = tick;
        std::weak_ptr<SimulatedAds::State> weakState = state_;
        // When the overlay is destroyed from outside, showing must be cleared too, or every later
        // Show would be refused as if an ad were still up.
        behaviour.onGone = [weakState] {
            if (auto s = weakState.lock()) {
                s->overlay = nullptr;
                s->showing.reset();
            }
        };
        state.overlay = &root;
    }

    AdFormat format_;
    int number_;
    std::weak_ptr<SimulatedAds::State> state_;
    Status status_ = Status::Ready;
    std::function<void(double, const std::string&)> onReward_;
    bool granted_ = false;
};

// The strip is on screen only while the banner is loaded, visible and not destroyed. LoadAd and
// Show may come in either order, since both end in Refresh, which checks all three.
class SimulatedBanner : public BannerView, public std::enable_shared_from_this<SimulatedBanner> {
  public:
    SimulatedBanner(std::string adUnitId, std::weak_ptr<SimulatedAds::State> state)
        : adUnitId_(std::move(adUnitId)), state_(std::move(state)) {}
    // Weak pointers to the banner have expired by now, so onGone could not reach it; RemoveStrip
    // therefore resets the inset itself.
    ~SimulatedBanner() override { RemoveStrip(); }

    void LoadAd() override {
        auto state = state_.lock();
        if (!state || destroyed_) {
            return;
        }
        ++state->record.bannerLoads;
        const bool empty = adUnitId_.empty();
        // Fill is read when the load is asked for, so a SetFill during the delay affects later
        // loads only.
        const bool fill = state->fill;
        std::weak_ptr<SimulatedBanner> weak = weak_from_this();
        // An empty ad unit id waits out LoadDelay here as well, and its error takes precedence
        // over "no fill".
        Post(state_, SimulatedAds::LoadDelay, [weak, empty, fill] {
            auto banner = weak.lock();
            if (!banner || banner->destroyed_) {
                return;
            }
            // A failure leaves loaded_ as it was, so a banner loaded earlier stays on screen when
            // a reload fails.
            if (empty || !fill) {
                if (banner->OnBannerAdLoadFailed) {
                    banner->OnBannerAdLoadFailed(empty ? "the ad unit id is empty" : "no fill");
                }
                return;
            }
            banner->loaded_ = true;
            // Done before the events, so handlers already find the strip and its inset in place.
            banner->Refresh();
            Fire(banner->OnBannerAdLoaded);
            // Read after the loaded handler, so a Show made inside that handler counts. A banner
            // that is hidden at this point reports neither impression nor payment.
            if (banner->visible_) {
                Fire(banner->OnAdImpressionRecorded);
                if (banner->OnAdPaid) {
                    banner->OnAdPaid(150, "USD");
                }
            }
        });
    }
    void Show() override {
        visible_ = true;
        Refresh();
    }
    void Hide() override {
        visible_ = false;
        Refresh();
    }
    // Final: destroyed_ is never reset, so later calls to LoadAd or Show cannot bring the strip
    // back, and a load in progress ends without an event.
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
        RemoveStrip();
    }

    bool OnScreen() const { return !destroyed_ && visible_ && loaded_; }
    bool IsDestroyed() const { return destroyed_; }

  private:
    // Puts the strip on screen or takes it off; the layout leaves its room
    // free only while it is there.
    void Refresh() {
        // Built the first time it is needed; after that, hiding and showing only toggle the same
        // object.
        if (OnScreen() && !strip_) {
            BuildStrip();
        }
        if (strip_) {
            strip_->SetActive(OnScreen());
        }
        ScreenInsets::SetBottom(OnScreen() ? SimulatedAds::StripHeight : 0);
    }
    void BuildStrip() {
        GameObject& root = GameObject::Create("AdBanner");
        root.SetPersistent(true);
        // The strip occupies the very room the bottom inset reserves, so its own canvas must not
        // keep clear of it.
        root.AddComponent<Canvas>(kBannerOrder).keepsClearOfBottomInset = false;
        root.AddComponent<RectTransform>(RectTransform::Stretch());
        GameObject& bar =
            UiChild("AdBannerStrip", root.transform(),
                    RectTransform({0.5f, 1}, {1080, SimulatedAds::StripHeight}, {}, {0.5f, 1}));
        bar.AddComponent<Image>(Image("banner"));
        Text& title = Label("AdBannerTitle", bar.transform(),
                            RectTransform({0, 0}, {620, 44}, {156, 34}, {0, 0}),
                            "Berry Garden Saga", 38, kInk);
        title.alignment = Text::Align::Left;
        Text& line = Label("AdBannerText", bar.transform(),
                           RectTransform({0, 0}, {620, 40}, {156, 84}, {0, 0}),
                           "Sweet puzzles, free to play", 30, {0.42f, 0.32f, 0.58f, 1});
        line.alignment = Text::Align::Left;
        Text& cta = Label("AdBannerInstall", bar.transform(),
                          RectTransform({0, 0}, {212, 80}, {946, 80}), "PLAY", 40, kWhite);
        cta.outline = true;
        cta.outlineColor = {0.05f, 0.19f, 0.40f, 1};
        Label("AdBannerBadge", bar.transform(), RectTransform({0, 0}, {34, 20}, {1057, 16}), "Ad",
              16, {0.54f, 0.27f, 0, 1});
        auto& behaviour = root.AddComponent<ProviderObject>();
        std::weak_ptr<SimulatedBanner> weak = weak_from_this();
        behaviour.onGone = [weak] {
            if (auto banner = weak.lock()) {
                if (banner->strip_ && banner->strip_->activeSelf()) {
                    ScreenInsets::SetBottom(0);
                }
                // Forgetting the lost object lets the next Refresh build a new strip.
                banner->strip_ = nullptr;
            }
        };
        strip_ = &root;
    }
    // Can be called repeatedly, as happens when Destroy is followed by the destructor: without a
    // strip it does nothing.
    void RemoveStrip() {
        if (strip_ && strip_->activeSelf()) {
            ScreenInsets::SetBottom(0);
        }
        if (strip_) {
            GameObject* strip = std::exchange(strip_, nullptr);
            strip->GetComponent<ProviderObject>()->onGone = nullptr;
            GameObject::Destroy(*strip);
        }
    }

    std::string adUnitId_;
    std::weak_ptr<SimulatedAds::State> state_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
    GameObject* strip_ = nullptr;
};

float SimulatedAds::CountdownSeconds(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return 2;
        case AdFormat::Interstitial:
            return 3;
        case AdFormat::Rewarded:
            return 5;
    }
    return 3;
}

SimulatedAds::SimulatedAds() : state_(std::make_shared<State>()) {}

// Releasing state_ after this body expires the queued calls' weak pointers, so the callbacks of
// loads still waiting are never called.
SimulatedAds::~SimulatedAds() {
    if (state_->overlay) {
        state_->overlay->GetComponent<ProviderObject>()->onGone = nullptr;
    }
}

// Calls done once, later, with either an ad or an error. It is called unchecked, so it must not be
// an empty function.
void SimulatedAds::Load(AdFormat format, const std::string& adUnitId, AdLoadCallback done) {
    ++state_->record.loads[static_cast<int>(format)];
    const bool empty = adUnitId.empty();
    const bool fill = state_->fill;
    std::weak_ptr<State> weak = state_;
    // Numbers are taken per request, not per success: if the first load gets no fill, the second
    // one's ad is #2.
    const int number = state_->nextAd++;
    Post(state_, empty ? 0 : LoadDelay, [weak, format, empty, fill, number, done] {
        if (empty) {
            done(nullptr, std::string("the ad unit id is empty"));
        } else if (!fill) {
            done(nullptr, std::string("no fill"));
        } else {
            done(std::make_shared<SimulatedFullScreenAd>(format, number, weak), std::nullopt);
        }
    });
}

std::shared_ptr<BannerView> SimulatedAds::CreateBanner(const std::string& adUnitId) {
    auto banner = std::make_shared<SimulatedBanner>(adUnitId, state_);
    // Only the newest banner is reported by BannerState; an earlier one keeps working but is no
    // longer seen there.
    state_->banner = banner;
    return banner;
}

std::string SimulatedAds::BannerState() const {
    auto banner = state_->banner.lock();
    if (!banner || banner->IsDestroyed()) {
        return "none";
    }
    // A banner that is waiting for its load counts as "hidden" too, even after Show.
    return banner->OnScreen() ? "shown" : "hidden";
}

std::optional<AdFormat> SimulatedAds::FullScreenOnScreen() const {
    if (!state_->showing) {
        return std::nullopt;
    }
    return state_->showing->Format();
}

float SimulatedAds::BannerHeight() const {
    return BannerState() == "shown" ? StripHeight : 0;
}

void SimulatedAds::SetFill(bool fill) {
    state_->fill = fill;
}

bool SimulatedAds::CloseFullScreen() {
    if (!state_->showing) {
        return false;
    }
    state_->showing->Close();
    return true;
}

bool SimulatedAds::GrantReward() {
    // For an app-open or interstitial ad Grant returns false, and the ad stays on screen.
    if (!state_->showing || !state_->showing->Grant()) {
        return false;
    }
    state_->showing->Close();
    return true;
}

// The reference is live and its counts keep rising, so copy the record to compare before and
// after.
const SimulatedAds::Record& SimulatedAds::Recorded() const {
    return state_->record;
}

}  // namespace tb
