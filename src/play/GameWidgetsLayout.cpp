/*
 * Writes the level's state onto widgets looked up by name below this object, and keeps the camera
 * framing the board between the top bar and the powerup strip. Lookups are repeated on each call
 * and a widget that is not found is skipped, so a layout may lack parts. Goal items are kept in a
 * list instead: AddGoal creates them and later updates address them by position, so goals must be
 * added in the level's own order. Framing runs in Update and again from a routine begun in Start;
 * both share the last framed camera size and position.
 */
#include "play/GameWidgetsLayout.h"

#include "platform/strings/Strings.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/BoardFraming.h"
#include "model/NumberFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PopupTemplates.h"

namespace tb {

void GameWidgetsLayout::Awake() {}

void GameWidgetsLayout::Start() {
    // The level's systems build the board (and rebuild it on a restart)
    // after the behaviours' updates, zoomed to its design size: framed only
    // in the next Update, the first frame would show it at that zoom and the
    // next one where it stays, its backdrop rasterised for both. Framed again
    // after the systems, the first frame that shows the board shows it where
    // it stays.
    StartRoutine(KeepFramedAfterSystems(this), "KeepBoardFramed");
}

void GameWidgetsLayout::Update() {
    FrameBoard();
}

bool GameWidgetsLayout::FrameBoard() {
    // A failed framing leaves the remembered size and position alone, so they still describe the
    // last framing that succeeded.
    if (!FrameBoardInArea(BoardArea())) {
        return false;
    }
    // Read back from the camera after framing, so that the routine can later tell whether
    // something else has moved or zoomed it.
    if (const Camera* camera = Camera::Main()) {
        framedSize = camera->orthographicSize;
        framedPosition = camera->gameObject().transform().position();
    }
    return true;
}

Routine GameWidgetsLayout::KeepFramedAfterSystems(GameWidgetsLayout* layout) {
    // A condition that never holds: it is looked at in every routine step.
    co_await WaitUntil([layout] {
        const Camera* camera = Camera::Main();
        // Exact comparison is enough: the remembered values were copied from this camera, so a
        // difference means it was changed since. An untouched camera costs two comparisons and no
        // second framing.
        if (camera && (camera->orthographicSize != layout->framedSize ||
                       camera->gameObject().transform().position() != layout->framedPosition)) {
            layout->FrameBoard();
        }
        return false;
    });
}

// Screen y grows downwards here: the area starts below the top bar's lower edge and ends above the
// strip's upper edge. A missing bar or strip leaves that side at the screen's edge. With the bar
// ending at 200, the strip starting at 1600 and a margin of 10, the area runs from 210 to 1590, a
// height of 1380.
Rect GameWidgetsLayout::BoardArea() const {
    const Transform* root = &gameObject().transform();
    // The topmost ancestor's rectangle stands for the whole screen, whatever size this object has
    // within it.
    while (root->parent()) {
        root = root->parent();
    }
    const Rect screen = ScreenRectFor(root->gameObject());
    float top = screen.y, bottom = screen.y + screen.height;
    if (GameObject* bar = Named("TopBar")) {
        if (auto* rect = bar->GetComponent<RectTransform>()) {
            top = rect->ScreenRect().y + rect->ScreenRect().height;
        }
    }
    if (GameObject* strip = Named("PowerupStrip")) {
        if (auto* rect = strip->GetComponent<RectTransform>()) {
            bottom = rect->ScreenRect().y;
        }
    }
    top += kBoardMargin;
    bottom -= kBoardMargin;
    // Where the bar and the strip leave no room between them, the height stops at zero instead of
    // turning negative.
    return {screen.x + kBoardMargin, top, screen.width - 2 * kBoardMargin,
            std::max(0.0f, bottom - top)};
}

GameObject* GameWidgetsLayout::Named(const std::string& name) const {
    return FindDescendant(gameObject(), name);
}

Text* GameWidgetsLayout::TextNamed(const std::string& name) const {
    GameObject* object = Named(name);
    return object ? object->GetComponent<Text>() : nullptr;
}

Image* GameWidgetsLayout::ImageNamed(const std::string& name) const {
    GameObject* object = Named(name);
    return object ? object->GetComponent<Image>() : nullptr;
}

void GameWidgetsLayout::SetLevelText(const std::string& text) {
    if (Text* label = TextNamed("LevelText")) {
        label->text = text;
    }
}

void GameWidgetsLayout::SetLimit(bool timeLevel, const std::string& value) {
    if (Text* title = TextNamed("LimitTitle")) {
        title->text = Strings::Get(timeLevel ? "game.limit.time" : "game.limit.moves");
    }
    if (Image* icon = ImageNamed("LimitIcon")) {
        icon->sprite = timeLevel ? "icon_clock" : "icon_moves";
    }
    if (Text* label = TextNamed("LimitText")) {
        // "00:00" is twice as wide as a move count: a clock in the moves'
        // size would wrap onto two lines and over the title.
        if (limitFontSize <= 0) {
            // Taken once, before the size is first changed. Scaling the label's current size on
            // every call would shrink the clock further with each tick.
            limitFontSize = label->fontSize;
        }
        label->fontSize = timeLevel ? limitFontSize * kTimeFontShare : limitFontSize;
        label->wrap = !timeLevel;
        label->text = value;
    }
}

void GameWidgetsLayout::SetScore(int score, float fill) {
    if (Text* label = TextNamed("ScoreText")) {
        label->text = FormatThousands(score);
    }
    if (Image* bar = ImageNamed("ScoreFill")) {
        // A score beyond the end of the bar, say a fill of 1.3, shows as a full bar.
        bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    }
}

void GameWidgetsLayout::SetStarMarks(float star1, float star2) {
    const float shares[2] = {star1, star2};
    for (int i = 0; i < 2; ++i) {
        if (GameObject* mark = Named(fmt::format("StarMark{}", i + 1))) {
            if (auto* rect = mark->GetComponent<RectTransform>()) {
                // Both anchors take the same x, so the mark moves along its parent without being
                // stretched: a share of 0.5 puts it at the middle.
                rect->anchorMin.x = rect->anchorMax.x = std::clamp(shares[i], 0.0f, 1.0f);
            }
        }
    }
}

// Stars count from 1 here, as in the widget names, while goals count from 0.
void GameWidgetsLayout::SetStarLit(int star, bool lit) {
    if (Image* mark = ImageNamed(fmt::format("StarMark{}", star))) {
        // The sprite shown is the only record of whether the star was lit, so it is read before it
        // is replaced. Lighting a lit star again then plays no second pop.
        const bool wasLit = mark->sprite == "star_filled";
        mark->sprite = lit ? "star_filled" : "star_empty";
        if (lit && !wasLit) {
            if (auto* pop = mark->gameObject().GetComponent<Animator>()) {
                pop->SetTrigger("Achieved");
            }
        }
    }
}

void GameWidgetsLayout::CheerMascot() {
    if (GameObject* mascot = Named("Mascot")) {
        if (auto* animator = mascot->GetComponent<Animator>()) {
            animator->SetTrigger("Happy");
        }
    }
}

// The banner has no timer of its own and stays until HideBanner; the game screen does the waiting
// and lets a later shuffle extend it.
void GameWidgetsLayout::ShowBanner(const std::string& text) {
    if (GameObject* banner = Named("ShuffleBanner")) {
        if (Text* label = TextNamed("BannerText")) {
            label->text = text;
        }
        banner->SetActive(true);
        if (auto* animator = banner->GetComponent<Animator>()) {
            animator->SetTrigger("Pop");
        }
    }
}

void GameWidgetsLayout::HideBanner() {
    if (GameObject* banner = Named("ShuffleBanner")) {
        banner->SetActive(false);
    }
}

void GameWidgetsLayout::ShowPowerupNotice(const std::string& sprite, const std::string& text,
                                          float seconds) {
    GameObject* notice = Named("PowerupNotice");
    if (!notice) {
        return;
    }
    if (Image* image = ImageNamed("PowerupNoticeImage")) {
        image->sprite = sprite;
    }
    if (Text* label = TextNamed("PowerupNoticeText")) {
        label->text = text;
    }
    notice->SetActive(true);
    // Placed anew at each showing, since the camera's framing, and with it the board's lower edge,
    // may have changed since the last notice.
    PlacePowerupNotice(*notice);
    if (auto* animator = notice->GetComponent<Animator>()) {
        animator->SetTrigger("Pop");
    }
    StartRoutine(HidePowerupNoticeLater(this, seconds), "HidePowerupNotice");
}

void GameWidgetsLayout::PlacePowerupNotice(GameObject& notice) const {
    auto* rect = notice.GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    // Above the strip, clear of the buttons it points at, where the board
    // leaves the room; on a board that fills the screen it lies over the
    // strip's top edge instead, so no cell is hidden.
    rect->anchoredPosition.y = kNoticeAboveStripY;
    // Without a camera or a clip there is no board edge to compare with, and the notice keeps the
    // place above the strip.
    const Camera* camera = Camera::Main();
    if (!camera || !camera->spriteClip) {
        return;
    }
    // The clip reaches a little beyond the cells; the ribbon may lie over that.
    const float boardBottom = camera->WorldToScreen({0, camera->spriteClip->min.y, 0}).y;
    // The rectangle is read after the move above, so this tests the notice where it would lie.
    // With the board ending at 1500 and an overlap of 20 allowed, a notice whose top is at 1470
    // covers too much and drops to the strip, while one at 1485 stays.
    if (rect->ScreenRect().y + kNoticeOverlapAllowed < boardBottom) {
        rect->anchoredPosition.y = kNoticeOverStripY;
    }
}

bool GameWidgetsLayout::PowerupNoticeShown() const {
    GameObject* notice = Named("PowerupNotice");
    return notice && notice->activeSelf();
}

Routine GameWidgetsLayout::HidePowerupNoticeLater(GameWidgetsLayout* layout, float seconds) {
    co_await Wait(seconds);
    // Looked up again after the wait instead of being held across it; a notice that is no longer
    // found is skipped.
    if (GameObject* notice = layout->Named("PowerupNotice")) {
        notice->SetActive(false);
    }
}

// Returns null and adds nothing when the row or the template is missing, so an index counts just
// the goals that were really created.
GameObject* GameWidgetsLayout::AddGoal(const std::string& sprite, int amount) {
    GameObject* row = Named("GoalsWidget");
    GameObject* goal = row ? Resources::Instantiate(kGoalTemplate, &row->transform()) : nullptr;
    if (!goal) {
        return nullptr;
    }
    goals.push_back(goal);
    if (GameObject* picture = FindDescendant(*goal, "GoalImage")) {
        if (auto* image = picture->GetComponent<Image>()) {
            image->sprite = sprite;
        }
    }
    // The row lays its goals out side by side, centred.
    const float width = 170;
    const float count = static_cast<float>(goals.size());
    for (size_t i = 0; i < goals.size(); ++i) {
        if (auto* rect = goals[i]->GetComponent<RectTransform>()) {
            // Each new goal shifts the earlier ones, so the whole row is placed again. Offsets are
            // symmetric about the centre: two goals stand at -85 and 85, three at -170, 0 and 170.
            rect->anchoredPosition.x = (static_cast<float>(i) - (count - 1) / 2) * width;
        }
    }
    // The setters find the item through the list, so it has to be in there before its amount and
    // its not-done state are set.
    SetGoalAmount(static_cast<int>(goals.size()) - 1, amount);
    SetGoalDone(static_cast<int>(goals.size()) - 1, false);
    return goal;
}

void GameWidgetsLayout::SetGoalAmount(int index, int amount) {
    // An index without an item is ignored, so goal updates may arrive even when no goal widget
    // could be created.
    if (index < 0 || index >= static_cast<int>(goals.size())) {
        return;
    }
    if (GameObject* label = FindDescendant(*goals[index], "AmountText")) {
        if (auto* text = label->GetComponent<Text>()) {
            text->text = fmt::format("{}", amount);
        }
    }
}

void GameWidgetsLayout::SetGoalDone(int index, bool done) {
    if (index < 0 || index >= static_cast<int>(goals.size())) {
        return;
    }
    if (GameObject* amount = FindDescendant(*goals[index], "AmountGroup")) {
        // The amount and the tick take turns: a reached goal shows its tick, and a restart brings
        // the amount back.
        amount->SetActive(!done);
    }
    if (GameObject* tick = FindDescendant(*goals[index], "Tick")) {
        // Read before the tick is switched, so the pop plays on the change to done and not on
        // repeated calls. Setting the goal back to not done lets it play again.
        const bool wasDone = tick->activeSelf();
        tick->SetActive(done);
        if (done && !wasDone) {
            if (auto* pop = tick->GetComponent<Animator>()) {
                pop->SetTrigger("Pop");
            }
        }
    }
}

void GameWidgetsLayout::SetPowerupCount(int type, int count) {
    if (type < 0 || type > 3) {
        return;
    }
    // The button's name is the stem of both widget names: the stem with "Amount" is the count
    // badge, the stem with "More" is shown in its place when none are left. A count of 2 shows the
    // badge, 0 the other.
    const std::string button = kPowerupButtons[type];
    if (GameObject* badge = Named(button + "Amount")) {
        badge->SetActive(count > 0);
        if (Text* label = badge->GetComponentInChildren<Text>(true)) {
            label->text = fmt::format("{}", count);
        }
    }
    if (GameObject* more = Named(button + "More")) {
        more->SetActive(count <= 0);
    }
}

void RegisterGameWidgetsClasses() {
    // Each handler is registered under a string of its own, so renaming a method does not change
    // the name it is found by.
    PopupTemplates::RegisterClass<GameWidgetsLayout>(
        "GameWidgetsLayout",
        {{"OnPauseButtonPressed", &GameWidgetsLayout::OnPauseButtonPressed},
         {"OnCrusherButtonPressed", &GameWidgetsLayout::OnCrusherButtonPressed},
         {"OnBombButtonPressed", &GameWidgetsLayout::OnBombButtonPressed},
         {"OnSwapButtonPressed", &GameWidgetsLayout::OnSwapButtonPressed},
         {"OnColorBombButtonPressed", &GameWidgetsLayout::OnColorBombButtonPressed}});
}

}  // namespace tb
