/*
 * Builds a temporary canvas that carries the flight itself as a behaviour, then plays the claim on
 * unscaled time, so a paused game clock does not hold it up. ToBalance picks the label, icon and
 * pill, puts the label back to the old amount and only then creates the coins. Update moves them
 * each frame and hands every arrival to Land, which counts it, writes the next amount through
 * ShowOnBalance and calls Punch. Destroying the canvas ends the flight, and OnDestroy settles the
 * label and the borrowed pill whether or not the coins arrived.
 */
#include "menu/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "model/NumberFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/render/ScreenShape.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "shell/PopupTemplates.h"
#include "sound/SoundPlayer.h"

namespace tb {

namespace {

constexpr float kCoinSize = 110;
constexpr float kLandedSize = 0.8f;  // of kCoinSize, as the coin reaches the icon
constexpr float kPunchScale = 1.18f;
constexpr float kPunchSeconds = 0.12f;

// Quadratic ease with both halves meeting at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875,
// so a coin starts and ends slowly.
float EaseInOut(float t) {
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

// Quadratic curve: at t = 0 it is exactly a, at t = 1 exactly b, and the control point only pulls
// the path sideways without being touched.
Vec2 Bezier(Vec2 a, Vec2 control, Vec2 b, float t) {
    const float u = 1 - t;
    return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

}  // namespace

Vec2 CoinFlight::CentreOf(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        return rect->ScreenRect().Center();
    }
    return {ScreenShape::Width() / 2, ScreenShape::Height() / 2};
}

CoinFlight* CoinFlight::ToBalance(Vec2 from, int32_t before, int32_t after) {
    if (after <= before) {
        return nullptr;
    }
    GameObject& canvas = GameObject::Create("CoinFlight");
    canvas.AddComponent<RectTransform>(RectTransform::Stretch());
    canvas.AddComponent<Canvas>(kSortingOrder).keepsClearOfBottomInset = true;
    CoinFlight& flight = canvas.AddComponent<CoinFlight>();
    flight.before_ = before;
    flight.after_ = after;

    GameObject* label = UiInput::FindTopmost("CoinsText");
    if (!label) {
        // No balance on show: the screen's hidden pill (placed by its layout
        // clear of its buttons) comes out for the flight, else one of the
        // flight's own at the top.
        GameObject* pill = nullptr;
        // The search includes inactive objects, and the last hidden pill that is not being
        // destroyed wins.
        for (GameObject* hidden : SceneGraph::Current().FindAll("CoinsPill", true)) {
            if (!hidden->activeSelf() && !hidden->IsDestroyed()) {
                pill = hidden;
            }
        }
        if (pill) {
            pill->SetActive(true);
            flight.shownPill_ = ObjectRef(pill);
        } else {
            PopupTemplates::EnsureRegistered();
            GameObject* bar = Resources::Instantiate(kPillTemplate, &canvas.transform());
            pill = bar ? FindDescendant(*bar, "CoinsPill") : nullptr;
        }
        if (pill) {
            flight.pill_ = ObjectRef(pill);
            label = FindDescendant(*pill, "CoinsText");
            for (Graphic* graphic : pill->GetComponentsInChildren<Graphic>(true)) {
                graphic->SetAlpha(1);
            }
            pill->transform().localScale = {0.6f, 0.6f, 1};
            // Unscaled like the age in Update, so the pill grows in step with the coins.
            Tweens::Scale(pill->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetUnscaled();
        }
    }
    if (label) {
        flight.counter_ = ObjectRef(label);
        // A punch from an earlier flight may still be scaling this label; it is stopped and the
        // scale put back to 1 so that it does not stay enlarged.
        Tweens::KillOf(*label);
        label->transform().localScale = {1, 1, 1};
        if (Transform* parent = label->transform().parent()) {
            flight.landing_ = ObjectRef(FindDescendant(parent->gameObject(), "CoinIcon"));
        }
    }
    // Needs counter_, so it comes after the label search. The claimer has already stored the new
    // amount; this turns the label back to the old one and fills written_ for the later
    // comparison.
    flight.ShowOnBalance(before);
    flight.target_ = flight.TargetPoint();

    // The coins leave from around the claim's place, each on its own curve.
    static constexpr Vec2 kSpread[kCoins] = {{0, 0},     {-60, 24}, {56, -20},
                                             {-30, -46}, {40, 44},  {-64, -12}};
    for (int i = 0; i < kCoins; ++i) {
        GameObject& coin = GameObject::Create("FlyingCoin", &canvas.transform());
        coin.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{kCoinSize, kCoinSize});
        Image& image = coin.AddComponent<Image>("coin");
        // Coins pass over buttons and must not catch their presses.
        image.raycastTarget = false;
        image.SetAlpha(0);
        const Vec2 start = from + kSpread[i];
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const Vec2 middle = (start + flight.target_) * 0.5f;
        // Even coins bend to one side and odd ones to the other, each wider than the last: coin 0
        // is pulled 120 from the midpoint, coin 5 is pulled 245 the opposite way.
        const Vec2 control{middle.x + side * (120 + 25 * i), middle.y + 80};
        flight.coins_.push_back({&coin, start, control});
    }
    return &flight;
}

// Prefers the icon, then the label, then a fixed point, so there is a target even when no balance
// was found.
Vec2 CoinFlight::TargetPoint() const {
    if (GameObject* icon = landing_.Get()) {
        return CentreOf(*icon);
    }
    if (GameObject* label = counter_.Get()) {
        return CentreOf(*label);
    }
    return {ScreenShape::Width() / 2, 0};
}

void CoinFlight::Update() {
    age_ += GameTime::unscaledDeltaTime();
    // Once both objects are gone the last known target is kept, and coins in the air do not jump
    // to the fallback point.
    if (landing_ || counter_) {
        target_ = TargetPoint();  // the balance may move (a popup's pill growing in)
    }
    for (size_t i = 0; i < coins_.size(); ++i) {
        Coin& coin = coins_[i];
        if (!coin.object) {
            continue;
        }
        // Each coin has its own clock: coin 3 starts at 0.24 s and arrives at 0.79 s. Before its
        // start t is negative, and the coin waits unseen.
        const float t = (age_ - kStagger * static_cast<float>(i)) / kFlightSeconds;
        if (t >= 1) {
            GameObject::Destroy(*coin.object);
            // The cleared pointer makes later frames skip this coin, so it lands exactly once.
            coin.object = nullptr;
            Land();
            continue;
        }
        auto* rect = coin.object->GetComponent<RectTransform>();
        auto* image = coin.object->GetComponent<Image>();
        if (!rect || !image) {
            continue;
        }
        if (t < 0) {
            image->SetAlpha(0);
            continue;
        }
        const Vec2 at = Bezier(coin.start, coin.control, target_, EaseInOut(t));
        // Size follows the raw t, not the eased one. The coin swells from nothing during the first
        // 12% of the flight while shrinking steadily towards 88, which is 110 * 0.8.
        const float size = kCoinSize * (1 - (1 - kLandedSize) * t) * (t < 0.12f ? t / 0.12f : 1);
        rect->anchoredPosition = at;
        rect->sizeDelta = {size, size};
        image->SetAlpha(std::min(1.0f, t * 6));
    }
    // The last coin leaves at 0.4 s and lands at 0.95 s. With a pill, fading starts at 1.65 s and
    // the canvas goes at 1.9 s.
    const float over = kStagger * (kCoins - 1) + kFlightSeconds;
    if (!pill_) {
        if (landed_ >= kCoins) {
            GameObject::Destroy(gameObject());
        }
        return;
    }
    // The flight's own pill lingers a moment, then fades away with it.
    const float fade = (age_ - over - kPillStays) / kPillFades;
    if (fade > 0) {
        if (GameObject* pill = pill_.Get()) {
            for (Graphic* graphic : pill->GetComponentsInChildren<Graphic>(true)) {
                graphic->SetAlpha(std::max(0.0f, 1 - fade));
            }
        }
    }
    if (fade >= 1) {
        GameObject::Destroy(gameObject());
    }
}

// Alpha and scale are restored after hiding, since the fade has left them changed and the screen
// will use the same pill again.
void CoinFlight::HideShownPill() {
    if (GameObject* pill = shownPill_.Get()) {
        pill->SetActive(false);
        for (Graphic* graphic : pill->GetComponentsInChildren<Graphic>(true)) {
            graphic->SetAlpha(1);
        }
        pill->transform().localScale = {1, 1, 1};
    }
    shownPill_ = ObjectRef();
}

void CoinFlight::Land() {
    ++landed_;
    // Multiplying before dividing makes the last step exact: from 100 to 300 the label shows 133,
    // 166, 200, 233, 266, 300. The 64-bit difference keeps the product from overflowing.
    const int64_t gained = static_cast<int64_t>(after_) - before_;
    ShowOnBalance(static_cast<int32_t>(before_ + gained * landed_ / kCoins));
    Punch();
    SoundPlayer::PlaySoundFx("Coin");
}

void CoinFlight::ShowOnBalance(int32_t value) {
    GameObject* label = counter_.Get();
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (!text || !countsOn_) {
        return;
    }
    // The first write is unconditional because written_ is still empty. After that, a text other
    // than the flight's own ends its writing for good, including the final one in OnDestroy.
    if (!written_.empty() && text->text != written_) {
        // Someone else has shown a newer balance: it stays.
        countsOn_ = false;
        return;
    }
    written_ = FormatThousands(value);
    text->text = written_;
}

void CoinFlight::Punch() {
    GameObject* target = landing_.Get();
    if (!target) {
        target = counter_.Get();
    }
    if (!target) {
        return;
    }
    // Coins land 0.08 s apart while a punch lasts 0.12 s, so the previous one is still running and
    // is replaced.
    Tweens::KillOf(*target);
    target->transform().localScale = {kPunchScale, kPunchScale, 1};
    Tweens::Scale(target->transform(), 1.0f, kPunchSeconds).SetEase(Ease::OutQuad).SetUnscaled();
}

void CoinFlight::OnDestroy() {
    // Cut short: a balance that stays on screen shows the whole amount.
    if (landed_ < kCoins) {
        // ShowOnBalance still respects a balance written by someone else, so this cannot overwrite
        // a newer amount.
        landed_ = kCoins;
        ShowOnBalance(after_);
    }
    HideShownPill();
}

}  // namespace tb
